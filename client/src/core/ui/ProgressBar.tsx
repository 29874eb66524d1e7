import './ProgressBar.css';

export interface ProgressBarProps {
  /** The accessible name: what is progressing. */
  label: string;
  /** Done so far, 0 to `max`; leave out while the amount is unknown. */
  value?: number;
  max?: number;
  tone?: 'tide' | 'ok' | 'danger';
  className?: string;
}

export function ProgressBar({
  label,
  value,
  max = 100,
  tone = 'tide',
  className,
}: ProgressBarProps) {
  const known = value !== undefined && Number.isFinite(value) && max > 0;
  const clamped = known ? Math.min(Math.max(value, 0), max) : 0;
  const classes = [
    'progress',
    `progress--${tone}`,
    known ? undefined : 'progress--indeterminate',
    className,
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <div
      className={classes}
      role="progressbar"
      aria-label={label}
      aria-valuemin={known ? 0 : undefined}
      aria-valuemax={known ? max : undefined}
      aria-valuenow={known ? clamped : undefined}
    >
      <div
        className="progress__fill"
        style={known ? { transform: `scaleX(${clamped / max})` } : undefined}
      />
    </div>
  );
}
