import { useLayoutEffect, useState } from 'react';
import type { CSSProperties, RefObject } from 'react';
import { placeAtPoint, placeBeside } from './floating';
import type { Alignment, Placement, Spot } from './floating';

export type FloatingTarget =
  | { anchor: RefObject<HTMLElement | null>; placement: Placement; alignment?: Alignment }
  | { point: { x: number; y: number } };

function windowSize() {
  return { width: window.innerWidth, height: window.innerHeight };
}

/**
 * Positions the floating element once it has a size, and again on resize and scroll. The first
 * placement happens before the browser paints, so the layer never shows at the window's corner; it
 * is not hidden meanwhile, because a hidden element cannot take the focus a menu gives its first item.
 */
export function useFloating(
  open: boolean,
  floating: RefObject<HTMLElement | null>,
  target: FloatingTarget,
): { style: CSSProperties; placement: Placement } {
  const [spot, setSpot] = useState<Spot | null>(null);
  const anchor = 'anchor' in target ? target.anchor : null;
  const placement = 'anchor' in target ? target.placement : null;
  const alignment = 'anchor' in target ? target.alignment : undefined;
  const x = 'point' in target ? target.point.x : null;
  const y = 'point' in target ? target.point.y : null;

  useLayoutEffect(() => {
    if (!open) return;
    const measure = () => {
      const element = floating.current;
      if (!element) return;
      const size = { width: element.offsetWidth, height: element.offsetHeight };
      if (x !== null && y !== null) {
        setSpot(placeAtPoint({ x, y }, size, windowSize()));
        return;
      }
      const box = anchor?.current?.getBoundingClientRect();
      if (!box || !placement) return;
      setSpot(placeBeside(box, size, windowSize(), placement, alignment));
    };
    measure();
    window.addEventListener('resize', measure);
    window.addEventListener('scroll', measure, true);
    return () => {
      window.removeEventListener('resize', measure);
      window.removeEventListener('scroll', measure, true);
    };
  }, [open, floating, anchor, placement, alignment, x, y]);

  return {
    style: spot
      ? { position: 'fixed', top: spot.top, left: spot.left }
      : { position: 'fixed', top: 0, left: 0 },
    placement: spot?.placement ?? placement ?? 'bottom',
  };
}
