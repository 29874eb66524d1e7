// Where the member popout goes: beside the clicked name, on its right when there is room, and
// always inside the window.
import type { AnchorRect } from '../../core/stores/profilePopoutStore';

export interface PopoutSize {
  width: number;
  height: number;
}

/** The size assumed before the popout has been measured. */
export const POPOUT_ASSUMED_SIZE: PopoutSize = { width: 340, height: 440 };

const WINDOW_EDGE = 16;
const ANCHOR_GAP = 18;
/** The popout starts a little above the anchor, so the banner lines up with the name. */
const RAISE = 24;

/** `value` within [low, high]; a window too small for the popout keeps its top-left edge visible. */
function keepBetween(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, high));
}

export function placePopout(
  anchor: AnchorRect,
  size: PopoutSize,
  viewport: PopoutSize,
): { top: number; left: number } {
  const top = keepBetween(
    anchor.top - RAISE,
    WINDOW_EDGE,
    viewport.height - size.height - WINDOW_EDGE,
  );
  const right = anchor.right + ANCHOR_GAP;
  if (right + size.width <= viewport.width - WINDOW_EDGE) return { top, left: right };
  const left = keepBetween(
    anchor.left - size.width - ANCHOR_GAP,
    WINDOW_EDGE,
    viewport.width - size.width - WINDOW_EDGE,
  );
  return { top, left };
}
