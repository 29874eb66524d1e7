import { useState } from 'react';
import { Headphones, PencilLine, PhoneCall, PhoneOff, UserPlus } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import type { ConversationSummary } from '../../../core/records';
import { useAuthStore } from '../../../core/stores/authStore';
import { useFriendsStore } from '../../../core/stores/friendsStore';
import { useVoiceStore } from '../../../core/stores/voiceStore';
import { Button } from '../../../core/ui';
import { useGroupDialogStore } from '../groupDialogStore';
import { hasFriendToAdd, ownsConversation } from './centreModel';
import { callConversation, joinConversationCall, leaveConversationCall } from './conversationCall';

export interface CentreActionsProps {
  conversation: ConversationSummary;
  /** False while a block stands between the two people of a direct conversation. */
  callable: boolean;
  onRename: () => void;
}

/** Calling, joining or leaving the call, adding people and renaming, as far as the user may. */
export function CentreActions({ conversation, callable, onRename }: CentreActionsProps) {
  const { t } = useTranslation();
  const ownUserId = useAuthStore((state) => state.user?.id);
  const friends = useFriendsStore((state) => state.friends);
  const inCall = useVoiceStore(
    (state) =>
      state.activeScope === 'conversation' && state.activeConversationId === conversation.id,
  );
  const connecting = useVoiceStore((state) => state.connecting);
  const [calling, setCalling] = useState(false);
  const isGroup = conversation.type === 'group';
  const owner = ownsConversation(conversation, ownUserId);
  const canAddPeople = (!isGroup || owner) && hasFriendToAdd(conversation, friends);

  const call = async () => {
    setCalling(true);
    await callConversation(conversation);
    setCalling(false);
  };

  return (
    <div className="conversation-centre__actions" data-testid="conversation-actions">
      {callable ? (
        <Button
          variant="primary"
          size="sm"
          icon={<PhoneCall />}
          busy={calling}
          disabled={connecting}
          data-testid="conversation-call"
          onClick={() => void call()}
        >
          {connecting
            ? t('connection.connecting')
            : isGroup
              ? t('social.actions.startGroupCall')
              : t('social.actions.call')}
        </Button>
      ) : null}
      {inCall ? (
        <Button
          variant="danger"
          size="sm"
          icon={<PhoneOff />}
          data-testid="conversation-leave-voice"
          onClick={() => void leaveConversationCall()}
        >
          {t('social.actions.leave')}
        </Button>
      ) : callable ? (
        <Button
          size="sm"
          icon={<Headphones />}
          disabled={connecting}
          data-testid="conversation-join-voice"
          onClick={() => void joinConversationCall(conversation.id)}
        >
          {t('social.actions.join')}
        </Button>
      ) : null}
      {canAddPeople ? (
        <Button
          variant="ghost"
          size="sm"
          icon={<UserPlus />}
          data-testid="conversation-add-people"
          onClick={() => {
            useGroupDialogStore.getState().openAddPeople(conversation.id);
          }}
        >
          {t('social.actions.addPeople')}
        </Button>
      ) : null}
      {isGroup && owner ? (
        <Button
          variant="ghost"
          size="sm"
          icon={<PencilLine />}
          data-testid="conversation-rename"
          onClick={onRename}
        >
          {t('social.actions.renameGroup')}
        </Button>
      ) : null}
    </div>
  );
}
