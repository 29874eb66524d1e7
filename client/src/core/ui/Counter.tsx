import './Counter.css';

export const COUNTER_MAX = 99;

/** "99+" above the maximum, the number itself otherwise. */
export function formatCount(count: number, max = COUNTER_MAX): string {
  return count > max ? `${max}+` : String(count);
}

export interface CounterProps {
  count: number;
  max?: number;
  /** Mentions and unread items are danger, quieter totals are tide or muted. */
  tone?: 'danger' | 'tide' | 'muted';
  /** Spoken instead of the bare number, for example "3 unread". */
  label?: string;
  className?: string;
}

/** An unread or mention count; nothing at all at zero. */
export function Counter({ count, max, tone = 'danger', label, className }: CounterProps) {
  if (count <= 0) return null;
  return (
    <span
      className={['counter', `counter--${tone}`, className].filter(Boolean).join(' ')}
      aria-label={label}
      role={label ? 'status' : undefined}
    >
      {formatCount(count, max)}
    </span>
  );
}
