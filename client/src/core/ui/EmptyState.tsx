import type { ReactNode } from 'react';
import './EmptyState.css';

export interface EmptyStateProps {
  kicker?: string;
  title: string;
  body?: ReactNode;
  icon?: ReactNode;
  /** Usually one primary button that gets the user going. */
  action?: ReactNode;
  className?: string;
}

/** What a column shows when it has nothing yet, and what to do about it. */
export function EmptyState({ kicker, title, body, icon, action, className }: EmptyStateProps) {
  return (
    <section className={['empty-state', className].filter(Boolean).join(' ')}>
      {icon ? (
        <span className="empty-state__icon" aria-hidden="true">
          {icon}
        </span>
      ) : null}
      {kicker ? <p className="empty-state__kicker">{kicker}</p> : null}
      <h2 className="empty-state__title">{title}</h2>
      {body ? <p className="empty-state__body">{body}</p> : null}
      {action ? <div className="empty-state__action">{action}</div> : null}
    </section>
  );
}
