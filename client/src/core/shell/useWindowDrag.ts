import { useRef } from 'react';
import type { MouseEvent } from 'react';
import { startWindowDragging, toggleMaximizeWindow } from '../host';

/** How far the pointer moves with the button held before the window follows it. */
export const DRAG_THRESHOLD_PX = 4;

/**
 * A press only records where it happened, so a double click can still maximise: the window starts
 * moving once the pointer has travelled the threshold with the button held.
 */
export function useWindowDrag(onFailure: (action: string) => (failure: unknown) => void) {
  const origin = useRef<{ x: number; y: number } | null>(null);
  const cancel = () => {
    origin.current = null;
  };
  return {
    onMouseDown: (event: MouseEvent<HTMLElement>) => {
      origin.current = event.button === 0 ? { x: event.clientX, y: event.clientY } : null;
    },
    onMouseMove: (event: MouseEvent<HTMLElement>) => {
      const start = origin.current;
      if (!start || (event.buttons & 1) === 0) return;
      const moved =
        Math.abs(event.clientX - start.x) >= DRAG_THRESHOLD_PX ||
        Math.abs(event.clientY - start.y) >= DRAG_THRESHOLD_PX;
      if (!moved) return;
      cancel();
      void startWindowDragging().catch(onFailure('drag'));
    },
    onMouseUp: cancel,
    onMouseLeave: cancel,
    onDoubleClick: (event: MouseEvent<HTMLElement>) => {
      if (event.button !== 0) return;
      cancel();
      void toggleMaximizeWindow().catch(onFailure('maximize'));
    },
  };
}
