import { useState } from 'react';
import { useTranslation } from '../../../core/i18n';
import type { VoiceParticipant } from '../../../core/records';
import { useAuthStore } from '../../../core/stores/authStore';
import { useFriendsStore } from '../../../core/stores/friendsStore';
import { useVoiceStore } from '../../../core/stores/voiceStore';
import { RenameGroupDialog } from '../dialogs/RenameGroupDialog';
import { ConversationMessages } from '../messages/ConversationMessages';
import { blockedComposerKey, blockedSummaryKey, blockStateWith } from './blockState';
import { CentreActions } from './CentreActions';
import { CentreHeader } from './CentreHeader';
import { centreModel } from './centreModel';
import { CentreSummary } from './CentreSummary';
import type { CentreSubject } from './conversationSelection';
import { ConversationLead } from './ConversationLead';

const NO_PARTICIPANTS: readonly VoiceParticipant[] = [];

export function ConversationView({ subject }: { subject: CentreSubject }) {
  const { t } = useTranslation();
  const ownUserId = useAuthStore((state) => state.user?.id);
  const blockedUsers = useFriendsStore((state) => state.blockedUsers);
  const blockedByUsers = useFriendsStore((state) => state.blockedByUsers);
  const [renaming, setRenaming] = useState(false);
  const model = centreModel(subject, ownUserId, {
    direct: t('social.conversationCenter.directConversation'),
    group: t('social.conversationCenter.groupConversation'),
    draft: t('social.conversationCenter.newConversation'),
  });
  const participants = useVoiceStore((state) =>
    model.conversationId === null
      ? NO_PARTICIPANTS
      : (state.conversationParticipants[model.conversationId] ?? NO_PARTICIPANTS),
  );
  const { conversation, person } = model;
  const block = blockStateWith(
    person && person.userId !== ownUserId ? person.userId : null,
    blockedUsers,
    blockedByUsers,
  );
  const composerKey = blockedComposerKey(block);
  const contact = subject.kind === 'draft' ? subject.contact : null;

  return (
    <section className="conversation-centre" data-testid="conversation-centre">
      <CentreHeader model={model} block={block} inVoice={participants.length}>
        {conversation ? (
          <CentreActions
            conversation={conversation}
            callable={block === 'none'}
            onRename={() => {
              setRenaming(true);
            }}
          />
        ) : null}
      </CentreHeader>
      <CentreSummary
        model={model}
        contact={contact}
        participants={participants}
        blockedKey={blockedSummaryKey(block, conversation !== null)}
      />
      <div className="conversation-centre__messages">
        <ConversationMessages
          conversationId={model.conversationId}
          contact={contact}
          lead={<ConversationLead model={model} />}
          blockedNotice={composerKey ? t(composerKey) : undefined}
        />
      </div>
      {conversation?.type === 'group' ? (
        <RenameGroupDialog
          group={conversation}
          open={renaming}
          onClose={() => {
            setRenaming(false);
          }}
        />
      ) : null}
    </section>
  );
}
