// The geometry of the windowed timeline: where each row sits given the heights measured so far, which
// rows are on screen, and which scroll position keeps the reader's row in place. Pure, so it can be
// tested without a layout engine.

/** Closer to the bottom than this counts as at the bottom. */
export const AT_BOTTOM_PX = 120;
/** Closer to the top than this asks for older messages. */
export const LOAD_OLDER_PX = 100;

export interface ScrollMetrics {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

export function isAtBottom({ scrollTop, scrollHeight, clientHeight }: ScrollMetrics): boolean {
  return scrollHeight - scrollTop - clientHeight < AT_BOTTOM_PX;
}

export interface RowLayout {
  keys: readonly string[];
  /** Top of each row from the top of the list. */
  offsets: number[];
  heights: number[];
  total: number;
}

export function layoutRows(
  keys: readonly string[],
  measured: ReadonlyMap<string, number>,
  estimate: number,
): RowLayout {
  const offsets: number[] = [];
  const heights: number[] = [];
  let total = 0;
  for (const key of keys) {
    const height = measured.get(key) ?? estimate;
    offsets.push(total);
    heights.push(height);
    total += height;
  }
  return { keys, offsets, heights, total };
}

/** Index of the row that covers `y` (the last row when `y` is past the end). */
function rowAt(layout: RowLayout, y: number): number {
  let low = 0;
  let high = layout.keys.length - 1;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if ((layout.offsets[middle] ?? 0) <= y) low = middle;
    else high = middle - 1;
  }
  return Math.max(0, low);
}

/** The rows to render: those on screen plus `overscan` pixels either side; `end` is exclusive. */
export function visibleRange(
  layout: RowLayout,
  scrollTop: number,
  viewportHeight: number,
  overscan: number,
): { start: number; end: number } {
  if (layout.keys.length === 0) return { start: 0, end: 0 };
  const start = rowAt(layout, Math.max(0, scrollTop - overscan));
  const end = rowAt(layout, scrollTop + viewportHeight + overscan) + 1;
  return { start, end: Math.min(end, layout.keys.length) };
}

/** The reader's place: the first row whose top is in view, and how far below the top edge it sits. */
export interface Anchor {
  key: string;
  offset: number;
}

/**
 * `firstIndex` skips leading rows that are no place to hold (the load-more row above the list). A row
 * that starts above the top edge is passed over when another follows: its own height may still change
 * (rows are measured as they appear), which would move everything below it, the reader's view included.
 */
export function anchorAt(layout: RowLayout, scrollTop: number, firstIndex = 0): Anchor | null {
  if (layout.keys.length <= firstIndex) return null;
  let index = Math.max(firstIndex, rowAt(layout, scrollTop));
  // Scroll positions are rounded to whole pixels, row heights are not: a pixel of slack keeps the row
  // the reader was given from counting as cut off.
  if ((layout.offsets[index] ?? 0) < scrollTop - 1 && index + 1 < layout.keys.length) index += 1;
  // The first message loses its header when older messages of its author arrive above it; holding the
  // one after it keeps everything below that change still.
  if (index === firstIndex && index + 1 < layout.keys.length) index += 1;
  const key = layout.keys[index];
  return key === undefined ? null : { key, offset: (layout.offsets[index] ?? 0) - scrollTop };
}

/** The scroll position that puts the anchor row where it was; null when the row is gone. */
export function scrollTopForAnchor(layout: RowLayout, anchor: Anchor): number | null {
  const index = layout.keys.indexOf(anchor.key);
  if (index < 0) return null;
  return Math.max(0, (layout.offsets[index] ?? 0) - anchor.offset);
}

/** The scroll position that puts the row's middle in the middle of the viewport. */
export function centredScrollTop(
  layout: RowLayout,
  key: string,
  viewportHeight: number,
): number | null {
  const index = layout.keys.indexOf(key);
  if (index < 0) return null;
  const middle = (layout.offsets[index] ?? 0) + (layout.heights[index] ?? 0) / 2;
  return Math.max(0, middle - viewportHeight / 2);
}

/** What a timeline that always shows the newest remembers of its rows between changes. */
export interface FollowMark {
  count: number;
  /** The first message row's key. */
  firstKey: string | null;
}

/**
 * Whether a change of the rows brings such a timeline to the bottom: the number of messages changed,
 * and not because older history arrived above the first message (the reader's place is kept then).
 */
export function followsNewest(
  previous: FollowMark | null,
  count: number,
  keys: readonly string[],
  leadingRows: number,
): boolean {
  if (!previous || previous.count === count) return false;
  const olderArrived = previous.firstKey !== null && keys.indexOf(previous.firstKey) > leadingRows;
  return !olderArrived;
}
