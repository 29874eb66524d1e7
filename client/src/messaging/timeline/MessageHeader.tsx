import type { CSSProperties, ReactNode } from 'react';
import type { AuthorActions } from './authorActions';
import { MessageTime } from './MessageTime';
import './MessageAuthor.css';

export interface MessageHeaderProps {
  name: string;
  /** The author's role colour; null keeps the text colour. */
  color: string | null;
  createdAt: string;
  withDate?: boolean;
  actions: AuthorActions;
  /** Small marks after the time (the pinned badge). */
  children?: ReactNode;
}

/** Author name and time above a message. */
export function MessageHeader({
  name,
  color,
  createdAt,
  withDate,
  actions,
  children,
}: MessageHeaderProps) {
  const style: CSSProperties | undefined = color ? { color } : undefined;
  return (
    <header className="message-header">
      {actions.onOpen ? (
        <button
          type="button"
          className="message-header__name message-header__name--interactive"
          style={style}
          onClick={actions.onOpen}
          onContextMenu={actions.onContextMenu}
        >
          {name}
        </button>
      ) : (
        <span className="message-header__name" style={style}>
          {name}
        </span>
      )}
      <MessageTime createdAt={createdAt} withDate={withDate} className="message-header__time" />
      {children}
    </header>
  );
}
