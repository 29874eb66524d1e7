import './Spinner.css';

export interface SpinnerProps {
  size?: 'sm' | 'md';
  /** Announced as a status when given; a spinner beside a text of its own stays silent. */
  label?: string;
  className?: string;
}

export function Spinner({ size = 'md', label, className }: SpinnerProps) {
  const classes = ['spinner', `spinner--${size}`, className].filter(Boolean).join(' ');
  return (
    <span
      className={classes}
      role={label ? 'status' : undefined}
      aria-label={label}
      aria-hidden={label ? undefined : true}
    >
      <svg viewBox="0 0 24 24" fill="none">
        <circle className="spinner__track" cx="12" cy="12" r="9" />
        <circle className="spinner__arc" cx="12" cy="12" r="9" />
      </svg>
    </span>
  );
}
