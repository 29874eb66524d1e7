import type { ButtonHTMLAttributes, MouseEvent, ReactNode, Ref } from 'react';
import { Tooltip } from './Tooltip';
import type { Placement } from './floating';
import './IconButton.css';

export type IconButtonVariant = 'ghost' | 'secondary' | 'danger' | 'primary';

export interface IconButtonProps extends Omit<
  ButtonHTMLAttributes<HTMLButtonElement>,
  'aria-label' | 'children'
> {
  ref?: Ref<HTMLButtonElement>;
  /** The accessible name, also shown as the tooltip. */
  label: string;
  icon: ReactNode;
  variant?: IconButtonVariant;
  size?: 'sm' | 'md';
  /** A toggle (mute, deafen): announced as pressed and drawn in the accent. */
  pressed?: boolean;
  tooltipPlacement?: Placement;
  /** A longer tooltip than the label, for example why the button is disabled. */
  tooltip?: string;
  'data-testid'?: string;
  'data-dialog-close'?: string;
}

export function IconButton({
  label,
  icon,
  variant = 'ghost',
  size = 'md',
  pressed,
  tooltipPlacement = 'top',
  tooltip,
  className,
  type = 'button',
  disabled = false,
  onClick,
  ...rest
}: IconButtonProps) {
  const classes = ['icon-btn', `icon-btn--${variant}`, `icon-btn--${size}`, className]
    .filter(Boolean)
    .join(' ');
  return (
    <Tooltip
      content={tooltip ?? label}
      placement={tooltipPlacement}
      describes={tooltip !== undefined && tooltip !== label}
    >
      {/* Disabled only for assistive technology and clicks: it keeps its focus and its hover, so the
          tooltip can still say why. */}
      <button
        {...rest}
        type={type}
        className={classes}
        aria-label={label}
        aria-pressed={pressed}
        aria-disabled={disabled || undefined}
        onClick={(event: MouseEvent<HTMLButtonElement>) => {
          if (!disabled) onClick?.(event);
        }}
      >
        <span className="icon-btn__icon" aria-hidden="true">
          {icon}
        </span>
      </button>
    </Tooltip>
  );
}
