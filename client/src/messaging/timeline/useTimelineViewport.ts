// The scroller of the timeline: renders only the rows on screen (heights measured as they appear),
// keeps the reader's row in place when rows change above it, follows the bottom for a reader who is
// there, and centres the highlighted row.
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { RefCallback, UIEvent } from 'react';
import {
  anchorAt,
  centredScrollTop,
  followsNewest,
  isAtBottom,
  layoutRows,
  LOAD_OLDER_PX,
  scrollTopForAnchor,
  visibleRange,
} from './windowGeometry';
import type { Anchor, FollowMark, RowLayout } from './windowGeometry';

const ESTIMATED_ROW_PX = 64;
const OVERSCAN_PX = 800;
/** Without a layout engine (or before the first measurement) the viewport is assumed this high. */
const ASSUMED_VIEWPORT_PX = 800;

export interface TimelineViewportOptions {
  keys: readonly string[];
  /** Leading rows that hold no message: the reader's place is never one of them. */
  leadingRows: number;
  /** The row to hold in the middle of the view, until the reader scrolls. */
  centreKey: string | null;
  /** Runs after every measurement with whether the view is at the bottom. */
  onMeasure: (atBottom: boolean) => void;
  onNearTop: () => void;
  /**
   * The number of messages, for timelines that always show the newest (conversations): every change
   * of it brings the view to the bottom wherever the reader is, unless older history arrived above.
   * Without it only a reader already at the bottom is taken along.
   */
  followCount?: number;
}

export interface TimelineViewport {
  attachScroller: RefCallback<HTMLDivElement>;
  onScroll: (event: UIEvent<HTMLDivElement>) => void;
  measureRow: RefCallback<HTMLElement>;
  layout: RowLayout;
  range: { start: number; end: number };
  /** Measures once more on the next frame (after the list or the highlight changed). */
  remeasureSoon: () => void;
}

function heightOf(entry: ResizeObserverEntry): number {
  return entry.borderBoxSize[0]?.blockSize ?? entry.target.getBoundingClientRect().height;
}

function withMeasuredHeights(
  current: ReadonlyMap<string, number>,
  entries: readonly ResizeObserverEntry[],
): ReadonlyMap<string, number> {
  let next: Map<string, number> | null = null;
  for (const entry of entries) {
    const key = (entry.target as HTMLElement).dataset.rowKey;
    const height = heightOf(entry);
    if (!key || height <= 0 || current.get(key) === height) continue;
    next ??= new Map(current);
    next.set(key, height);
  }
  return next ?? current;
}

export function useTimelineViewport(options: TimelineViewportOptions): TimelineViewport {
  const { keys, centreKey } = options;
  const scroller = useRef<HTMLDivElement | null>(null);
  const [heights, setHeights] = useState<ReadonlyMap<string, number>>(() => new Map());
  const [view, setView] = useState({ scrollTop: 0, height: 0 });
  // An empty channel counts as at the bottom, so the first page shows its newest messages.
  const stick = useRef(true);
  const anchor = useRef<Anchor | null>(null);
  const centring = useRef<string | null>(null);
  // The last position we scrolled to ourselves. Only the reader's own scrolling moves the anchor: our
  // adjustments may land short while rows just rendered are not measured yet (the list is briefly
  // shorter than its layout), and a row picked from that half-measured layout would be the wrong one.
  const ownScrollTop = useRef<number | null>(null);
  const lastCentreKey = useRef<string | null>(null);
  const followed = useRef<FollowMark | null>(null);
  const callbacks = useRef(options);
  const layout = useMemo(() => layoutRows(keys, heights, ESTIMATED_ROW_PX), [keys, heights]);
  const layoutRef = useRef(layout);
  useLayoutEffect(() => {
    callbacks.current = options;
    layoutRef.current = layout;
  });

  const rowObserver = useMemo(
    () =>
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver((entries) => {
            setHeights((current) => withMeasuredHeights(current, entries));
          }),
    [],
  );

  const measureRow = useCallback<RefCallback<HTMLElement>>(
    (element) => {
      if (!element || !rowObserver) return undefined;
      rowObserver.observe(element);
      return () => {
        rowObserver.unobserve(element);
      };
    },
    [rowObserver],
  );

  const measure = useCallback((element: HTMLDivElement, byReader: boolean) => {
    const atBottom = isAtBottom(element);
    if (byReader) {
      stick.current = atBottom;
      anchor.current = atBottom
        ? null
        : anchorAt(layoutRef.current, element.scrollTop, callbacks.current.leadingRows);
    }
    callbacks.current.onMeasure(atBottom && stick.current);
    return atBottom;
  }, []);

  const onScroll = useCallback(
    (event: UIEvent<HTMLDivElement>) => {
      const element = event.currentTarget;
      setView({ scrollTop: element.scrollTop, height: element.clientHeight });
      const own = ownScrollTop.current;
      const byReader = own === null || Math.abs(element.scrollTop - own) >= 1;
      if (byReader) ownScrollTop.current = null;
      measure(element, byReader);
      if (element.scrollTop < LOAD_OLDER_PX) callbacks.current.onNearTop();
    },
    [measure],
  );

  const attachScroller = useCallback<RefCallback<HTMLDivElement>>((element) => {
    scroller.current = element;
    if (!element) return undefined;
    // The reader taking over ends the centring of a jump target.
    const release = () => {
      centring.current = null;
    };
    const events = ['wheel', 'touchstart', 'keydown', 'mousedown'] as const;
    for (const name of events) element.addEventListener(name, release, { passive: true });
    const resize =
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver(() => {
            setView({ scrollTop: element.scrollTop, height: element.clientHeight });
          });
    resize?.observe(element);
    return () => {
      for (const name of events) element.removeEventListener(name, release);
      resize?.disconnect();
      scroller.current = null;
    };
  }, []);

  // After every change of the rows or their heights: put the view where the reader expects it.
  useLayoutEffect(() => {
    const { followCount, leadingRows } = callbacks.current;
    if (followCount !== undefined) {
      if (followsNewest(followed.current, followCount, layout.keys, leadingRows)) {
        stick.current = true;
        anchor.current = null;
      }
      followed.current = { count: followCount, firstKey: layout.keys[leadingRows] ?? null };
    }
    if (centreKey !== lastCentreKey.current) {
      lastCentreKey.current = centreKey;
      centring.current = centreKey;
    }
    const element = scroller.current;
    if (!element) return;
    let target: number | null = null;
    if (centring.current !== null)
      target = centredScrollTop(layout, centring.current, element.clientHeight);
    else if (stick.current) target = element.scrollHeight - element.clientHeight;
    else if (anchor.current) target = scrollTopForAnchor(layout, anchor.current);
    if (target !== null && Math.abs(element.scrollTop - target) >= 1) {
      element.scrollTop = target;
      ownScrollTop.current = element.scrollTop;
      setView({ scrollTop: element.scrollTop, height: element.clientHeight });
    }
  }, [layout, centreKey]);

  const remeasureSoon = useCallback(() => {
    requestAnimationFrame(() => {
      if (scroller.current) measure(scroller.current, false);
      // Nothing to scroll (no messages yet) reads as at the bottom.
      else callbacks.current.onMeasure(true);
    });
  }, [measure]);

  const range = visibleRange(
    layout,
    view.scrollTop,
    view.height || ASSUMED_VIEWPORT_PX,
    OVERSCAN_PX,
  );
  return { attachScroller, onScroll, measureRow, layout, range, remeasureSoon };
}
