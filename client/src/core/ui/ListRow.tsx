import type { ButtonHTMLAttributes, ReactNode, Ref } from 'react';
import './ListRow.css';

export interface ListRowProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children'> {
  ref?: Ref<HTMLButtonElement>;
  label: string;
  /** A second, quieter line: a topic, a last message, a user name. */
  description?: string;
  /** An icon or a small avatar in front. */
  leading?: ReactNode;
  /** Counters, badges or a time at the end; nothing interactive. */
  trailing?: ReactNode;
  selected?: boolean;
  /** Quieter text, for example a muted channel or an offline member. */
  dimmed?: boolean;
}

/** One row of a sidebar list; full text in a tooltip whenever it is cut short. */
export function ListRow({
  label,
  description,
  leading,
  trailing,
  selected = false,
  dimmed = false,
  className,
  type = 'button',
  ...rest
}: ListRowProps) {
  const classes = [
    'list-row',
    selected ? 'list-row--selected' : undefined,
    dimmed ? 'list-row--dimmed' : undefined,
    className,
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <button {...rest} type={type} className={classes} aria-current={selected || undefined}>
      {leading ? (
        <span className="list-row__leading" aria-hidden="true">
          {leading}
        </span>
      ) : null}
      <span className="list-row__text">
        <span className="list-row__label" title={label}>
          {label}
        </span>
        {description ? (
          <span className="list-row__description" title={description}>
            {description}
          </span>
        ) : null}
      </span>
      {trailing ? <span className="list-row__trailing">{trailing}</span> : null}
    </button>
  );
}
