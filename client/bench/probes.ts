// What the driver asks the page over the debugging connection: when the newest page was first painted,
// a scroll back through the history with its frame times, and frame times while live messages arrive.
import type { MessageSource } from './benchScopes';
import { recordFrames } from './frameRecorder';
import type { FrameReport } from './frameRecorder';

const ROW_SELECTOR = '[data-message-id]';

export interface OpenReport {
  firstPaintMs: number;
  rowsShown: number;
}

export interface ScrollBackOptions {
  /** How many messages beyond those shown at opening the reader scrolls back through. */
  messages: number;
  pixelsPerSecond: number;
  timeoutMs: number;
}

export interface ScrollBackReport extends FrameReport {
  loadedMessages: number;
  reachedTarget: boolean;
}

export interface BenchProbes {
  opened: Promise<OpenReport>;
  scrollBack: (options: ScrollBackOptions) => Promise<ScrollBackReport>;
  loadedMessages: () => number;
  startRecording: () => void;
  /** Ends the recording once the store holds `count` messages, or at the timeout. */
  stopRecordingAt: (count: number, timeoutMs: number) => Promise<FrameReport & { loaded: number }>;
}

declare global {
  interface Window {
    parluneBench?: BenchProbes;
  }
}

const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));
/** Resolves after the frame that follows this one has been painted. */
const afterPaint = () =>
  new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

function whenRowsAppear(viewport: HTMLElement): Promise<void> {
  return new Promise((resolve) => {
    if (viewport.querySelector(ROW_SELECTOR)) {
      resolve();
      return;
    }
    const observer = new MutationObserver(() => {
      if (!viewport.querySelector(ROW_SELECTOR)) return;
      observer.disconnect();
      resolve();
    });
    observer.observe(viewport, { childList: true, subtree: true });
  });
}

/** The element that scrolls the messages: the scrollable one inside the viewport with the most content. */
function findScroller(viewport: HTMLElement): HTMLElement | null {
  let found: HTMLElement | null = null;
  for (const element of viewport.querySelectorAll<HTMLElement>('*')) {
    const { overflowY } = getComputedStyle(element);
    const scrolls = overflowY === 'auto' || overflowY === 'scroll';
    if (scrolls && element.scrollHeight > Math.max(element.clientHeight, found?.scrollHeight ?? 0))
      found = element;
  }
  return found;
}

export function installProbes(
  viewport: HTMLElement,
  source: MessageSource,
  openedAt: number,
): void {
  const loadedMessages = () => source.read().messages[source.scopeId]?.length ?? 0;

  const opened = whenRowsAppear(viewport)
    .then(afterPaint)
    .then(() => ({
      firstPaintMs: performance.now() - openedAt,
      rowsShown: viewport.querySelectorAll(ROW_SELECTOR).length,
    }));

  const scrollBack = async (options: ScrollBackOptions): Promise<ScrollBackReport> => {
    const scroller = findScroller(viewport);
    if (!scroller) throw new Error('[bench] nothing in the viewport scrolls');
    await nextFrame();
    const target = loadedMessages() + options.messages;
    const recording = recordFrames();
    const finished = new Promise<boolean>((resolve) => {
      const deadline = performance.now() + options.timeoutMs;
      recording.onFrame((deltaMs) => {
        scroller.scrollTop -= (options.pixelsPerSecond * deltaMs) / 1000;
        const reached = loadedMessages() >= target && scroller.scrollTop <= scroller.clientHeight;
        if (reached || performance.now() > deadline) resolve(reached);
      });
    });
    const reachedTarget = await finished;
    return { ...recording.stop(), loadedMessages: loadedMessages(), reachedTarget };
  };

  let live: ReturnType<typeof recordFrames> | null = null;
  const stopRecordingAt = async (count: number, timeoutMs: number) => {
    const deadline = performance.now() + timeoutMs;
    while (loadedMessages() < count && performance.now() < deadline) await nextFrame();
    if (!live) throw new Error('[bench] no recording is running');
    const report = live.stop();
    live = null;
    return { ...report, loaded: loadedMessages() };
  };

  window.parluneBench = {
    opened,
    scrollBack,
    loadedMessages,
    startRecording: () => {
      live = recordFrames();
    },
    stopRecordingAt,
  };
}
