// One channel message in the timeline. The rendering is being filled in; the props are the contract the
// timeline container relies on.
import type { Message } from '../../core/records';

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
}

export function MessageRow({
  message,
  showHeader,
  unreadRecent,
  highlighted,
  isOwn,
}: MessageRowProps) {
  const states = [
    'message-row',
    showHeader ? 'message-row--header' : 'message-row--continuation',
    isOwn ? 'message-row--own' : '',
    highlighted ? 'message-row--highlighted' : '',
    unreadRecent ? 'message-row--unread' : '',
  ];
  return (
    <article className={states.filter(Boolean).join(' ')} data-message-id={message.id}>
      {showHeader ? <header>{message.authorDisplayName}</header> : null}
      <p>{message.content}</p>
    </article>
  );
}
