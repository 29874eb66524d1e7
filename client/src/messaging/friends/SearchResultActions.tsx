import { Check, MessageCircle, UserPlus, X } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { UserSearchResult } from '../../core/records';
import { useConversationStore } from '../../core/stores/conversationStore';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { Badge, Button } from '../../core/ui';
import { knownDirectConversationId, openDirectMessage } from '../../core/workspace/navigation';
import { ActionButton } from './ActionButton';
import {
  acceptFriendRequest,
  rejectFriendRequest,
  sendFriendRequest,
  withdrawFriendRequest,
} from './friendActions';

const ICON = { size: 14, strokeWidth: 1.75 } as const;

/** "Open" when a direct conversation with the friend is already known, else "Start a message". */
function useKnownConversation(userId: string): boolean {
  const fromFriend = useFriendsStore((state) =>
    state.friends.some((friend) => friend.userId === userId && friend.directConversationId),
  );
  // Subscribed to the conversations, so the label changes when one arrives.
  const fromList = useConversationStore(() => knownDirectConversationId(userId) !== null);
  return fromFriend || fromList;
}

function MessageAction({ result }: { result: UserSearchResult }) {
  const { t } = useTranslation();
  const known = useKnownConversation(result.userId);
  return (
    <Button
      size="sm"
      variant="primary"
      icon={<MessageCircle {...ICON} />}
      onClick={() => openDirectMessage(result)}
      data-testid="search-message"
    >
      {t(known ? 'social.actions.open' : 'social.actions.startMessage')}
    </Button>
  );
}

/** What one can do with a found user, by how the two of them stand. */
export function SearchResultActions({ result }: { result: UserSearchResult }) {
  const { t } = useTranslation();
  const { relationshipState: state, friendshipId, userId } = result;

  if (state === 'friends') return <MessageAction result={result} />;
  if (state === 'blocked') return <Badge tone="danger">{t('social.state.blocked')}</Badge>;
  if (state === 'none' || state === 'rejected')
    return (
      <ActionButton
        variant="primary"
        icon={<UserPlus {...ICON} />}
        label={t('social.actions.sendRequest')}
        runningLabel={t('social.actions.sendingRequest')}
        onRun={() => sendFriendRequest(userId)}
        data-testid="search-send-request"
      />
    );
  if (friendshipId === null) return null;
  if (state === 'incoming')
    return (
      <>
        <ActionButton
          variant="primary"
          icon={<Check {...ICON} />}
          label={t('social.actions.accept')}
          runningLabel={t('social.actions.accepting')}
          onRun={() => acceptFriendRequest(friendshipId, userId)}
          data-testid="search-accept"
        />
        <ActionButton
          icon={<X {...ICON} />}
          label={t('social.actions.reject')}
          runningLabel={t('social.actions.rejecting')}
          onRun={() => rejectFriendRequest(friendshipId)}
          data-testid="search-reject"
        />
      </>
    );
  return (
    <ActionButton
      icon={<X {...ICON} />}
      label={t('social.actions.cancel')}
      runningLabel={t('social.actions.cancelling')}
      onRun={() => withdrawFriendRequest(friendshipId)}
      data-testid="search-withdraw"
    />
  );
}
