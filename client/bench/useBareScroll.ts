// Keeps the bare list where a reader expects it: at the bottom on opening and while new messages
// arrive at the bottom, and on the same message when older ones are put above it.
import { useCallback, useLayoutEffect, useRef } from 'react';
import type { RefObject } from 'react';
import type { MessageBase } from '../src/core/records';

/** Older messages load once the reader is this close to the top. */
const NEAR_TOP_PX = 1200;
const AT_BOTTOM_SLACK_PX = 40;

interface Snapshot {
  scrollHeight: number;
  atBottom: boolean;
  firstId: string | null;
}

export interface BareScroll {
  scrollerRef: RefObject<HTMLDivElement | null>;
  onScroll: () => void;
}

function isAtBottom(scroller: HTMLElement): boolean {
  return scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight <= AT_BOTTOM_SLACK_PX;
}

export function useBareScroll(messages: readonly MessageBase[], loadOlder: () => void): BareScroll {
  const scrollerRef = useRef<HTMLDivElement | null>(null);
  const snapshot = useRef<Snapshot>({ scrollHeight: 0, atBottom: true, firstId: null });

  useLayoutEffect(() => {
    const scroller = scrollerRef.current;
    if (!scroller) return;
    const before = snapshot.current;
    const firstId = messages[0]?.id ?? null;
    if (before.atBottom) scroller.scrollTop = scroller.scrollHeight;
    else if (before.firstId !== null && firstId !== before.firstId)
      scroller.scrollTop += scroller.scrollHeight - before.scrollHeight;
    snapshot.current = {
      scrollHeight: scroller.scrollHeight,
      atBottom: isAtBottom(scroller),
      firstId,
    };
  }, [messages]);

  const onScroll = useCallback(() => {
    const scroller = scrollerRef.current;
    if (!scroller) return;
    snapshot.current = { ...snapshot.current, atBottom: isAtBottom(scroller) };
    if (scroller.scrollTop < NEAR_TOP_PX) loadOlder();
  }, [loadOlder]);

  return { scrollerRef, onScroll };
}
