// One conversation message: always with avatar, name and date (conversations do not group), an
// invite card for an invite token, otherwise its text with links but without mention handling.
// There is no server here, so the author opens nothing.
import { memo } from 'react';
import { useTranslation } from '../../../core/i18n';
import type { ConversationMessage } from '../../../core/records';
import type { AuthorActions } from '../../timeline/authorActions';
import { EditedMarker } from '../../timeline/EditedMarker';
import { MessageAvatar } from '../../timeline/MessageAvatar';
import { MessageContent } from '../../timeline/MessageContent';
import { MessageHeader } from '../../timeline/MessageHeader';
import { ReplyQuote } from '../../timeline/ReplyQuote';
import { InviteCard } from './InviteCard';
import { inviteCodeOf } from './inviteToken';
import '../../timeline/MessageRow.css';

const NO_ACTIONS: AuthorActions = {};

export interface ConversationMessageRowProps {
  message: ConversationMessage;
  isOwn: boolean;
}

function ConversationMessageRowView({ message, isOwn }: ConversationMessageRowProps) {
  const { t } = useTranslation();
  const inviteCode = inviteCodeOf(message.content);
  const reply = message.replyTo;
  const edited = message.editedAt ? <EditedMarker editedAt={message.editedAt} /> : null;
  return (
    <article
      className={`message-row message-row--header${isOwn ? ' message-row--own' : ''}`}
      data-message-id={message.id}
    >
      <div className="message-row__side">
        <MessageAvatar
          userId={message.authorId}
          name={message.authorDisplayName}
          imageUrl={message.authorAvatarUrl}
          actions={NO_ACTIONS}
        />
      </div>
      <div className="message-row__body">
        <MessageHeader
          name={message.authorDisplayName}
          color={null}
          createdAt={message.createdAt}
          withDate
          actions={NO_ACTIONS}
        />
        {reply ? (
          <ReplyQuote
            reply={reply}
            serverId={null}
            mentions={false}
            excerpt={inviteCodeOf(reply.content) ? t('social.inviteCard.kicker') : undefined}
          />
        ) : null}
        {inviteCode ? (
          <>
            <InviteCard key={inviteCode} code={inviteCode} />
            {edited}
          </>
        ) : message.content.trim() !== '' ? (
          <MessageContent content={message.content} serverId={null} mentions={false}>
            {edited}
          </MessageContent>
        ) : null}
      </div>
    </article>
  );
}

/** Rows re-render only when their own message changes, not on every scroll of the list. */
export const ConversationMessageRow = memo(ConversationMessageRowView);
