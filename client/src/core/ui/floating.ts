// Where a floating layer (tooltip, popover, menu) goes: beside its anchor or at a point, flipped to
// the other side when it would not fit, and always kept inside the window.

export type Placement = 'top' | 'bottom' | 'left' | 'right';
export type Alignment = 'start' | 'center' | 'end';

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface Spot {
  top: number;
  left: number;
  placement: Placement;
}

/** Distance kept between a floating layer and the window's edges. */
export const WINDOW_MARGIN = 8;

const OPPOSITE: Readonly<Record<Placement, Placement>> = {
  top: 'bottom',
  bottom: 'top',
  left: 'right',
  right: 'left',
};

function clamp(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, Math.max(low, high)));
}

function fits(anchor: Box, floating: Size, window: Size, side: Placement, gap: number): boolean {
  switch (side) {
    case 'top':
      return anchor.top - gap - floating.height >= WINDOW_MARGIN;
    case 'bottom':
      return anchor.top + anchor.height + gap + floating.height <= window.height - WINDOW_MARGIN;
    case 'left':
      return anchor.left - gap - floating.width >= WINDOW_MARGIN;
    case 'right':
      return anchor.left + anchor.width + gap + floating.width <= window.width - WINDOW_MARGIN;
  }
}

function aligned(start: number, length: number, size: number, alignment: Alignment): number {
  if (alignment === 'start') return start;
  if (alignment === 'end') return start + length - size;
  return start + (length - size) / 2;
}

/** Beside `anchor` on the preferred side, or the opposite one when only that one fits. */
export function placeBeside(
  anchor: Box,
  floating: Size,
  window: Size,
  preferred: Placement,
  alignment: Alignment = 'center',
  gap = 8,
): Spot {
  const opposite = OPPOSITE[preferred];
  const placement =
    !fits(anchor, floating, window, preferred, gap) && fits(anchor, floating, window, opposite, gap)
      ? opposite
      : preferred;
  let top: number;
  let left: number;
  if (placement === 'top' || placement === 'bottom') {
    top =
      placement === 'top' ? anchor.top - gap - floating.height : anchor.top + anchor.height + gap;
    left = aligned(anchor.left, anchor.width, floating.width, alignment);
  } else {
    left =
      placement === 'left' ? anchor.left - gap - floating.width : anchor.left + anchor.width + gap;
    top = aligned(anchor.top, anchor.height, floating.height, alignment);
  }
  return {
    top: clamp(top, WINDOW_MARGIN, window.height - WINDOW_MARGIN - floating.height),
    left: clamp(left, WINDOW_MARGIN, window.width - WINDOW_MARGIN - floating.width),
    placement,
  };
}

/** At the pointer, moved up and left as far as needed to stay inside the window. */
export function placeAtPoint(point: { x: number; y: number }, floating: Size, window: Size): Spot {
  return {
    top: clamp(point.y, WINDOW_MARGIN, window.height - WINDOW_MARGIN - floating.height),
    left: clamp(point.x, WINDOW_MARGIN, window.width - WINDOW_MARGIN - floating.width),
    placement: 'bottom',
  };
}
