// One channel message in the timeline. The container decides grouping, unread and highlight; the row
// draws them and keeps a stable height (fixed avatar box, no content that grows after loading).
import { memo, useState } from 'react';
import type { ReactNode } from 'react';
import { memberColor } from '../../admin/permissions/roleOrder';
import { useTranslation } from '../../core/i18n';
import type { Message } from '../../core/records';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { Badge } from '../../core/ui';
import { DeleteMessageDialog } from '../composer/edit/DeleteMessageDialog';
import { MessageEditor } from '../composer/edit/MessageEditor';
import { OwnMessageActions } from '../composer/edit/OwnMessageActions';
import { useAuthorActions } from './authorActions';
import type { AuthorContextMenuHandler } from './authorActions';
import { EditedMarker } from './EditedMarker';
import { findMember, useMentionSource } from './mentionLabels';
import { MessageActionBar } from './MessageActionBar';
import { MessageAttachments } from './MessageAttachments';
import { MessageAvatar } from './MessageAvatar';
import { MessageContent } from './MessageContent';
import { MessageHeader } from './MessageHeader';
import { MessageTime } from './MessageTime';
import { ReplyQuote } from './ReplyQuote';
import './MessageRow.css';

export interface MessageRowProps {
  message: Message;
  /** The server the channel belongs to; mention pills open member popouts only with one. */
  serverId: string | null;
  /** Avatar, name and time; false for a continuation of the previous author's group. */
  showHeader: boolean;
  unreadRecent: boolean;
  highlighted: boolean;
  isOwn: boolean;
  canManageMessages: boolean;
  canReact: boolean;
  canManageReactions: boolean;
  /** Run after a pin or unpin, so an open pins panel can refresh. */
  onPinChanged?: () => void;
  /** Secondary click on the avatar or name: the member menu at the pointer. */
  onAuthorContextMenu?: AuthorContextMenuHandler;
  /** Makes the "Edited" marker open the message's earlier versions. */
  onShowRevisions?: (message: Message) => void;
  /** Buttons after reply in the action bar. */
  actions?: ReactNode;
}

function rowClasses({ showHeader, isOwn, highlighted, unreadRecent }: MessageRowProps): string {
  return [
    'message-row',
    showHeader ? 'message-row--header' : 'message-row--continuation',
    isOwn ? 'message-row--own' : '',
    highlighted ? 'message-row--highlighted' : '',
    unreadRecent ? 'message-row--unread' : '',
  ]
    .filter(Boolean)
    .join(' ');
}

function MessageRowView(props: MessageRowProps) {
  const { message, serverId, showHeader, onAuthorContextMenu, onShowRevisions, actions } = props;
  const { isOwn, canManageMessages } = props;
  const { t } = useTranslation();
  const [editing, setEditing] = useState(false);
  const [confirmingDelete, setConfirmingDelete] = useState(false);
  const setReplyTarget = useChannelMessageStore((state) => state.setReplyTarget);
  const mentionSource = useMentionSource(serverId);
  const author = findMember(mentionSource, message.authorId);
  const authorColor = author ? memberColor(author, mentionSource.roles) : null;
  const authorActions = useAuthorActions(serverId, message.authorId, onAuthorContextMenu);
  const hasContent = message.content.trim() !== '';
  const pinnedBadge = message.pinnedAt ? (
    <Badge tone="tide" data-testid="pinned-badge">
      {t('chat.pinnedBadge')}
    </Badge>
  ) : null;

  return (
    <article className={rowClasses(props)} data-message-id={message.id}>
      <div className="message-row__side">
        {showHeader ? (
          <MessageAvatar
            userId={message.authorId}
            name={message.authorDisplayName}
            imageUrl={message.authorAvatarUrl}
            actions={authorActions}
          />
        ) : (
          <MessageTime createdAt={message.createdAt} className="message-row__compact-time" />
        )}
      </div>
      <div className="message-row__body">
        {showHeader ? (
          <MessageHeader
            name={message.authorDisplayName}
            color={authorColor}
            createdAt={message.createdAt}
            actions={authorActions}
          >
            {pinnedBadge}
          </MessageHeader>
        ) : (
          pinnedBadge
        )}
        {message.replyTo ? <ReplyQuote reply={message.replyTo} serverId={serverId} /> : null}
        {message.forwardedFrom ? (
          <p className="message-row__forward">
            {t('chat.forward.banner', {
              channel: message.forwardedFrom.channelName,
              author: message.forwardedFrom.authorDisplayName,
            })}
          </p>
        ) : null}
        {editing ? (
          <MessageEditor
            message={message}
            serverId={serverId}
            onClose={() => {
              setEditing(false);
            }}
          />
        ) : hasContent ? (
          <MessageContent content={message.content} serverId={serverId}>
            {message.editedAt ? (
              <EditedMarker
                editedAt={message.editedAt}
                onShowRevisions={onShowRevisions ? () => onShowRevisions(message) : undefined}
              />
            ) : null}
          </MessageContent>
        ) : null}
        <MessageAttachments
          channelId={message.channelId}
          messageId={message.id}
          attachments={message.attachments}
        />
      </div>
      {editing ? null : (
        <MessageActionBar
          onReply={() => {
            setReplyTarget(message.channelId, message);
          }}
          actions={
            <>
              {actions}
              <OwnMessageActions
                canEdit={isOwn && !message.isDeleted}
                canDelete={(isOwn || canManageMessages) && !message.isDeleted}
                onEdit={() => {
                  setEditing(true);
                }}
                onDelete={() => {
                  setConfirmingDelete(true);
                }}
              />
            </>
          }
        />
      )}
      <DeleteMessageDialog
        message={message}
        open={confirmingDelete}
        onClose={() => {
          setConfirmingDelete(false);
        }}
      />
    </article>
  );
}

/** Rows re-render only when their own message or marks change, not on every scroll of the list. */
export const MessageRow = memo(MessageRowView);
