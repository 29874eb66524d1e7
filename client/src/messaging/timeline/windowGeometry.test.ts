import { describe, expect, it } from 'vitest';
import {
  anchorAt,
  centredScrollTop,
  followsNewest,
  isAtBottom,
  layoutRows,
  scrollTopForAnchor,
  visibleRange,
} from './windowGeometry';

const keys = (...names: string[]) => names;

describe('at bottom', () => {
  it.each([
    ['119 px left below the view', 381, true],
    ['120 px left below the view', 380, false],
  ])('%s', (_case, scrollTop, expected) => {
    expect(isAtBottom({ scrollTop, scrollHeight: 1000, clientHeight: 500 })).toBe(expected);
  });

  it('counts a list shorter than the view as at the bottom', () => {
    expect(isAtBottom({ scrollTop: 0, scrollHeight: 300, clientHeight: 500 })).toBe(true);
  });
});

describe('row layout', () => {
  const layout = layoutRows(keys('a', 'b', 'c', 'd'), new Map([['b', 100]]), 50);

  it('stacks measured and estimated heights', () => {
    expect(layout.offsets).toEqual([0, 50, 150, 200]);
    expect(layout.total).toBe(250);
  });

  it('renders the rows on screen with the overscan around them', () => {
    expect(visibleRange(layout, 60, 80, 0)).toEqual({ start: 1, end: 2 });
    expect(visibleRange(layout, 60, 100, 0)).toEqual({ start: 1, end: 3 });
    expect(visibleRange(layout, 60, 80, 100)).toEqual({ start: 0, end: 4 });
    expect(visibleRange(layoutRows([], new Map(), 50), 0, 500, 100)).toEqual({ start: 0, end: 0 });
  });

  it('centres a row, never above the top', () => {
    expect(centredScrollTop(layout, 'd', 100)).toBe(175);
    expect(centredScrollTop(layout, 'a', 100)).toBe(0);
    expect(centredScrollTop(layout, 'gone', 100)).toBeNull();
  });
});

describe('anchoring', () => {
  it("keeps the reader's row in place when older rows arrive above it", () => {
    const before = layoutRows(keys('c', 'd', 'e'), new Map(), 40);
    const anchor = anchorAt(before, 50);
    expect(anchor).toEqual({ key: 'e', offset: 30 });
    const after = layoutRows(keys('a', 'b', 'c', 'd', 'e'), new Map([['a', 70]]), 40);
    // e now starts at 70 + 40 + 40 + 40 = 190; the reader still sees it 30 px below the top.
    expect(anchor && scrollTopForAnchor(after, anchor)).toBe(160);
  });

  it('holds a row that starts in view, not one cut off at the top whose height may still change', () => {
    const anchor = anchorAt(layoutRows(keys('a', 'b', 'c'), new Map(), 40), 50);
    expect(anchor).toEqual({ key: 'c', offset: 30 });
    const measured = layoutRows(keys('a', 'b', 'c'), new Map([['b', 20]]), 40);
    expect(anchor && scrollTopForAnchor(measured, anchor)).toBe(30);
  });

  it('follows a row whose height changed above the reader', () => {
    const anchor = anchorAt(layoutRows(keys('a', 'b'), new Map(), 40), 40);
    expect(anchor).toEqual({ key: 'b', offset: 0 });
    const grown = layoutRows(keys('a', 'b'), new Map([['a', 90]]), 40);
    expect(anchor && scrollTopForAnchor(grown, anchor)).toBe(90);
  });

  it('holds the message after the first, whose header may go when older rows arrive', () => {
    const layout = layoutRows(keys('top', 'a', 'b'), new Map(), 40);
    expect(anchorAt(layout, 0, 1)).toEqual({ key: 'b', offset: 80 });
    // a lost its header (40 → 25): b, and all below it, stay where they were.
    const grown = layoutRows(keys('top', 'old', 'a', 'b'), new Map([['a', 25]]), 40);
    expect(scrollTopForAnchor(grown, { key: 'b', offset: 80 })).toBe(25);
  });

  it('gives up when the anchor row was removed', () => {
    const layout = layoutRows(keys('a'), new Map(), 40);
    expect(scrollTopForAnchor(layout, { key: 'b', offset: 0 })).toBeNull();
  });
});

describe('following the newest (conversations)', () => {
  const mark = (count: number, firstKey: string | null) => ({ count, firstKey });
  it.each([
    ['a message arrives', mark(2, 'a'), ['top', 'a', 'b', 'c'], true],
    ['a message is deleted', mark(3, 'a'), ['top', 'a', 'b'], true],
    ['the first page fills an empty list', mark(0, null), ['top', 'a', 'b'], true],
    ['a reopening replaces the list', mark(3, 'a'), ['top', 'x', 'y'], true],
    ['an older page arrives above', mark(2, 'c'), ['top', 'a', 'b', 'c', 'd'], false],
    ['only a row after the messages changes', mark(2, 'a'), ['top', 'a', 'b', 'typing'], false],
  ])('%s', (_case, previous, rows, follows) => {
    const count = rows.filter((key) => key.length === 1).length;
    expect(followsNewest(previous, count, rows, 1)).toBe(follows);
  });

  it('does not move a timeline seen for the first time', () => {
    expect(followsNewest(null, 2, ['top', 'a', 'b'], 1)).toBe(false);
  });
});
