import { describe, expect, it } from 'vitest';
import type { AnchorRect } from '../../core/stores/profilePopoutStore';
import { placePopout, POPOUT_ASSUMED_SIZE } from './popoutPlacement';

function anchorAt(left: number, top: number, width = 80, height = 20): AnchorRect {
  return { left, top, width, height, right: left + width, bottom: top + height };
}

const WINDOW = { width: 1280, height: 800 };

describe('popout placement', () => {
  it.each([
    ['right of an anchor with room', anchorAt(300, 200), { top: 176, left: 398 }],
    // 1000 + 80 + 18 + 340 = 1438 does not fit 1280 − 16: the popout goes to the left side.
    ['left of an anchor near the right edge', anchorAt(1000, 200), { top: 176, left: 642 }],
    // Ending exactly at the 16 px margin still fits on the right; one pixel more does not.
    ['right when it fits to the pixel', anchorAt(826, 200), { top: 176, left: 924 }],
    ['left when one pixel is missing', anchorAt(827, 200), { top: 176, left: 469 }],
    ['below the top margin for an anchor at the top', anchorAt(300, 10), { top: 16, left: 398 }],
    ['above the bottom margin for a low anchor', anchorAt(300, 700), { top: 344, left: 398 }],
  ])('opens %s', (_case, anchor, spot) => {
    expect(placePopout(anchor, POPOUT_ASSUMED_SIZE, WINDOW)).toEqual(spot);
  });

  it('keeps a left-side popout inside the window when neither side has room', () => {
    const narrow = { width: 600, height: 800 };
    expect(placePopout(anchorAt(200, 200, 300), POPOUT_ASSUMED_SIZE, narrow)).toEqual({
      top: 176,
      left: 16,
    });
  });

  it('uses the measured size once it is known', () => {
    const measured = { width: 340, height: 300 };
    expect(placePopout(anchorAt(300, 700), measured, WINDOW)).toEqual({ top: 484, left: 398 });
  });
});
