import { useRef } from 'react';
import type { KeyboardEvent, ReactNode, RefObject } from 'react';
import { Portal } from './Portal';
import { useDismiss } from './useDismiss';
import { useFloating } from './useFloating';
import { useFocusReturn } from './useFocusReturn';
import type { Alignment, Placement } from './floating';
import './Popover.css';

export interface PopoverProps {
  open: boolean;
  onClose: () => void;
  anchor: RefObject<HTMLElement | null>;
  /** The accessible name of the panel. */
  label: string;
  placement?: Placement;
  alignment?: Alignment;
  className?: string;
  children: ReactNode;
}

/** A panel beside its anchor, closed by Escape or a press outside; focus goes in and comes back. */
export function Popover({
  open,
  onClose,
  anchor,
  label,
  placement = 'bottom',
  alignment = 'center',
  className,
  children,
}: PopoverProps) {
  const panelRef = useRef<HTMLDivElement>(null);
  const { style, placement: side } = useFloating(open, panelRef, { anchor, placement, alignment });
  useDismiss(open, [panelRef, anchor], onClose);
  useFocusReturn(open, panelRef);
  if (!open) return null;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Escape') return;
    event.stopPropagation();
    onClose();
  };

  return (
    <Portal>
      <div
        ref={panelRef}
        role="dialog"
        aria-label={label}
        tabIndex={-1}
        className={['popover', `popover--${side}`, className].filter(Boolean).join(' ')}
        style={style}
        onKeyDown={onKeyDown}
      >
        {children}
      </div>
    </Portal>
  );
}
