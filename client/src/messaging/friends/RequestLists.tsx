import { Check, X } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { FriendRequest } from '../../core/records';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { Badge } from '../../core/ui';
import { ActionButton } from './ActionButton';
import { acceptFriendRequest, rejectFriendRequest, withdrawFriendRequest } from './friendActions';
import { PanelSection } from './PanelSection';
import { PersonRow } from './PersonRow';
import { PresenceLabel } from './PresenceLabel';

const ICON = { size: 14, strokeWidth: 1.75 } as const;
const REQUEST_TIME: Intl.DateTimeFormatOptions = {
  day: 'numeric',
  month: 'short',
  hour: '2-digit',
  minute: '2-digit',
};

function RequestMeta({ request }: { request: FriendRequest }) {
  const { formatDate } = useTranslation();
  return (
    <>
      <PresenceLabel presence={request.user.status} />
      {' / '}
      <time dateTime={request.createdAt}>{formatDate(request.createdAt, REQUEST_TIME)}</time>
    </>
  );
}

function IncomingActions({ request }: { request: FriendRequest }) {
  const { t } = useTranslation();
  return (
    <>
      <ActionButton
        variant="primary"
        icon={<Check {...ICON} />}
        label={t('social.actions.accept')}
        runningLabel={t('social.actions.accepting')}
        onRun={() => acceptFriendRequest(request.friendshipId, request.user.userId)}
        data-testid="request-accept"
      />
      <ActionButton
        icon={<X {...ICON} />}
        label={t('social.actions.reject')}
        runningLabel={t('social.actions.rejecting')}
        onRun={() => rejectFriendRequest(request.friendshipId)}
        data-testid="request-reject"
      />
    </>
  );
}

function OutgoingActions({ request }: { request: FriendRequest }) {
  const { t } = useTranslation();
  return (
    <>
      <Badge tone="warn">{t('social.state.pending')}</Badge>
      <ActionButton
        icon={<X {...ICON} />}
        label={t('social.actions.cancel')}
        runningLabel={t('social.actions.cancelling')}
        onRun={() => withdrawFriendRequest(request.friendshipId)}
        data-testid="request-withdraw"
      />
    </>
  );
}

const LISTS = {
  incoming: {
    kicker: 'social.conversationPanel.incomingKicker',
    count: 'social.conversationPanel.incomingCount',
    Actions: IncomingActions,
  },
  outgoing: {
    kicker: 'social.conversationPanel.outgoingKicker',
    count: 'social.conversationPanel.outgoingCount',
    Actions: OutgoingActions,
  },
} as const;

/** Requests to answer or sent ones to withdraw; nothing at all while there are none. */
export function RequestList({ kind }: { kind: keyof typeof LISTS }) {
  const { t, formatNumber } = useTranslation();
  const requests = useFriendsStore((state) =>
    kind === 'incoming' ? state.incomingRequests : state.outgoingRequests,
  );
  if (requests.length === 0) return null;
  const { kicker, count, Actions } = LISTS[kind];
  return (
    <PanelSection
      kicker={t(kicker)}
      title={t(count, { count: formatNumber(requests.length) })}
      data-testid={`${kind}-requests`}
    >
      <ul className="friends-panel__rows">
        {requests.map((request) => (
          <PersonRow
            key={request.friendshipId}
            person={request.user}
            presence={request.user.status}
            meta={<RequestMeta request={request} />}
            actions={<Actions request={request} />}
            data-testid={`${kind}-request`}
          />
        ))}
      </ul>
    </PanelSection>
  );
}
