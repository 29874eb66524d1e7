// Dragging a role in the side list: a press on an editable row becomes a drag once the pointer has
// moved 6 pixels with the primary button held. Drop slots run from the end of the locked block to the
// end of the list; a release elsewhere, a pointer cancel or the window losing focus abandons the drag.
import { useEffect, useRef, useState } from 'react';
import type { PointerEvent as ReactPointerEvent, RefObject } from 'react';

export const DRAG_THRESHOLD_PX = 6;

interface Press {
  from: number;
  x: number;
  y: number;
}

export interface RoleDragState {
  from: number;
  /** The slot under the pointer, or null over no allowed slot. */
  slot: number | null;
}

export interface RoleDrag {
  drag: RoleDragState | null;
  /** Starts watching a press on the row at `index` (an editable one). */
  onRowPointerDown: (index: number, event: ReactPointerEvent) => void;
  /** True for the click that ends a drag: it must not select the role. */
  swallowClick: () => boolean;
}

/** The slot before the first row whose middle lies below `y`; the end when there is none. */
function slotAt(rows: readonly Element[], y: number): number {
  const index = rows.findIndex((row) => {
    const rect = row.getBoundingClientRect();
    return y < rect.top + rect.height / 2;
  });
  return index < 0 ? rows.length : index;
}

export function useRoleDrag(
  listRef: RefObject<HTMLElement | null>,
  locked: number,
  onDrop: (from: number, slot: number) => void,
): RoleDrag {
  const [press, setPress] = useState<Press | null>(null);
  const [drag, setDrag] = useState<RoleDragState | null>(null);
  const dragRef = useRef<RoleDragState | null>(null);
  const justDragged = useRef(false);
  const dropRef = useRef(onDrop);
  useEffect(() => {
    dropRef.current = onDrop;
  });

  useEffect(() => {
    if (!press) return;
    const update = (next: RoleDragState | null) => {
      dragRef.current = next;
      setDrag(next);
    };
    const end = () => {
      update(null);
      setPress(null);
    };
    const rows = () => [...(listRef.current?.querySelectorAll('[data-role-row]') ?? [])];
    const onMove = (event: PointerEvent) => {
      if ((event.buttons & 1) === 0) {
        end();
        return;
      }
      if (!dragRef.current) {
        const distance = Math.hypot(event.clientX - press.x, event.clientY - press.y);
        if (distance < DRAG_THRESHOLD_PX) return;
      }
      const slot = slotAt(rows(), event.clientY);
      update({ from: press.from, slot: slot >= locked ? slot : null });
    };
    const onUp = () => {
      const current = dragRef.current;
      if (current) {
        // The click of this release comes before any timer; later clicks (keyboard ones too) count.
        justDragged.current = true;
        setTimeout(() => {
          justDragged.current = false;
        });
        if (current.slot !== null) dropRef.current(current.from, current.slot);
      }
      end();
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', end);
    window.addEventListener('blur', end);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', end);
      window.removeEventListener('blur', end);
    };
  }, [press, locked, listRef]);

  return {
    drag,
    onRowPointerDown: (index, event) => {
      justDragged.current = false;
      if (event.button !== 0) return;
      setPress({ from: index, x: event.clientX, y: event.clientY });
    },
    swallowClick: () => {
      const swallow = justDragged.current;
      justDragged.current = false;
      return swallow;
    },
  };
}
