import { describe, expect, it } from 'vitest';
import { placeAtPoint, placeBeside, WINDOW_MARGIN } from './floating';

const window = { width: 1000, height: 700 };
const menu = { width: 212, height: 96 };

describe('placeAtPoint', () => {
  it.each([
    ['in open space, at the pointer', { x: 300, y: 200 }, { left: 300, top: 200 }],
    [
      'near the right edge, moved left',
      { x: 990, y: 200 },
      { left: 1000 - 212 - WINDOW_MARGIN, top: 200 },
    ],
    [
      'near the bottom edge, moved up',
      { x: 300, y: 690 },
      { left: 300, top: 700 - 96 - WINDOW_MARGIN },
    ],
    ['in the bottom-right corner, moved both ways', { x: 999, y: 699 }, { left: 780, top: 596 }],
    [
      'off the top-left, kept at the margin',
      { x: -20, y: -5 },
      { left: WINDOW_MARGIN, top: WINDOW_MARGIN },
    ],
  ])('%s', (_case, point, expected) => {
    expect(placeAtPoint(point, menu, window)).toMatchObject(expected);
  });

  it('keeps a layer larger than the window at its top-left margin', () => {
    expect(placeAtPoint({ x: 50, y: 50 }, { width: 2000, height: 2000 }, window)).toMatchObject({
      left: WINDOW_MARGIN,
      top: WINDOW_MARGIN,
    });
  });
});

describe('placeBeside', () => {
  const tooltip = { width: 100, height: 30 };

  it.each([
    ['above when there is room', { top: 300, left: 400, width: 40, height: 40 }, 'top', 262, 370],
    [
      'below when the top edge is too close',
      { top: 10, left: 400, width: 40, height: 40 },
      'bottom',
      58,
      370,
    ],
    ['right of a dock icon', { top: 300, left: 10, width: 48, height: 48 }, 'right', 309, 66],
  ] as const)('%s', (_case, anchor, placement, top, left) => {
    const preferred = placement === 'right' ? 'right' : 'top';
    expect(placeBeside(anchor, tooltip, window, preferred)).toEqual({ top, left, placement });
  });

  it('slides along the edge instead of crossing it', () => {
    const anchor = { top: 300, left: 980, width: 16, height: 16 };
    expect(placeBeside(anchor, tooltip, window, 'top').left).toBe(1000 - 100 - WINDOW_MARGIN);
  });
});
