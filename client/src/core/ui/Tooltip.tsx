import { cloneElement, useEffect, useId, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { Portal } from './Portal';
import { useFloating } from './useFloating';
import type { Placement } from './floating';
import './Tooltip.css';

export const TOOLTIP_DELAY_MS = 400;

export interface TooltipProps {
  content: string;
  /** One element that can take focus; the tooltip describes it. */
  children: ReactElement<{ 'aria-describedby'?: string }>;
  placement?: Placement;
  delayMs?: number;
  /**
   * False when the text is already the element's accessible name (icon buttons), so screen readers
   * do not hear it twice.
   */
  describes?: boolean;
  disabled?: boolean;
}

/** A short text shown after a pause on hover and on keyboard focus; Escape hides it. */
export function Tooltip({
  content,
  children,
  placement = 'top',
  delayMs = TOOLTIP_DELAY_MS,
  describes = true,
  disabled = false,
}: TooltipProps) {
  const [visible, setVisible] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const anchorRef = useRef<HTMLSpanElement>(null);
  const bubbleRef = useRef<HTMLDivElement>(null);
  const id = useId();
  const shown = visible && !disabled && content !== '';
  const { style, placement: side } = useFloating(shown, bubbleRef, {
    anchor: anchorRef,
    placement,
  });

  const show = () => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      setVisible(true);
    }, delayMs);
  };
  const hide = () => {
    clearTimeout(timer.current);
    setVisible(false);
  };

  useEffect(() => () => clearTimeout(timer.current), []);
  useEffect(() => {
    if (!shown) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setVisible(false);
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
    };
  }, [shown]);

  return (
    <span
      ref={anchorRef}
      className="tooltip-anchor"
      onPointerEnter={show}
      onPointerLeave={hide}
      onPointerDown={hide}
      onFocus={show}
      onBlur={hide}
    >
      {describes
        ? cloneElement(children, { 'aria-describedby': shown ? id : undefined })
        : children}
      {shown ? (
        <Portal>
          <div
            ref={bubbleRef}
            id={id}
            role="tooltip"
            className={`tooltip tooltip--${side}`}
            style={style}
          >
            {content}
          </div>
        </Portal>
      ) : null}
    </span>
  );
}
