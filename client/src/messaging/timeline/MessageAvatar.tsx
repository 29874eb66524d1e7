import { Avatar } from '../../core/ui';
import type { AuthorActions } from './authorActions';
import './MessageAuthor.css';

export interface MessageAvatarProps {
  userId: string;
  name: string;
  imageUrl: string | null;
  actions: AuthorActions;
}

/** The author's picture (or first letter) in a fixed box, so a late-loading image moves nothing. */
export function MessageAvatar({ userId, name, imageUrl, actions }: MessageAvatarProps) {
  const avatar = <Avatar id={userId} name={name} imageUrl={imageUrl} size="md" maxInitials={1} />;
  if (!actions.onOpen) return <span className="message-avatar">{avatar}</span>;
  return (
    <button
      type="button"
      className="message-avatar message-avatar--interactive"
      aria-label={name}
      onClick={actions.onOpen}
      onContextMenu={actions.onContextMenu}
    >
      {avatar}
    </button>
  );
}
