import type { ReactNode } from 'react';
import './Card.css';

export interface CardProps {
  title: string;
  description?: ReactNode;
  icon?: ReactNode;
  badge?: ReactNode;
  className?: string;
  children: ReactNode;
  'data-testid'?: string;
}

export function Card({ title, description, icon, badge, className, children, ...rest }: CardProps) {
  const headingId = `card-${title.toLowerCase().replace(/[^a-z0-9]+/g, '-')}`;
  return (
    <section
      className={['card', className].filter(Boolean).join(' ')}
      aria-labelledby={headingId}
      data-testid={rest['data-testid']}
    >
      <header className="card__header">
        {icon ? (
          <span className="card__icon" aria-hidden="true">
            {icon}
          </span>
        ) : null}
        <div className="card__titles">
          <h2 className="card__title" id={headingId}>
            {title}
          </h2>
          {description ? <p className="card__description">{description}</p> : null}
        </div>
        {badge ? <div className="card__badge">{badge}</div> : null}
      </header>
      <div className="card__body">{children}</div>
    </section>
  );
}
