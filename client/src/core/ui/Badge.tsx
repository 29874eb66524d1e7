import type { ReactNode } from 'react';
import './Badge.css';

export type BadgeTone = 'tide' | 'ok' | 'warn' | 'danger' | 'muted';

export interface BadgeProps {
  tone?: BadgeTone;
  children: ReactNode;
  'data-testid'?: string;
}

export function Badge({ tone = 'muted', children, ...rest }: BadgeProps) {
  return (
    <span className={`badge badge--${tone}`} data-testid={rest['data-testid']}>
      <span className="badge__dot" aria-hidden="true" />
      {children}
    </span>
  );
}
