// Frame times and long tasks of the main thread over one stretch of the benchmark.

/** The display's frame budget in headless Chromium, which paints at 60 Hz. */
const FRAME_BUDGET_MS = 1000 / 60;

export interface FrameReport {
  durationMs: number;
  frames: number;
  medianMs: number;
  p95Ms: number;
  maxMs: number;
  /** Frames the display could have shown that were never produced, over all it could have shown. */
  droppedShare: number;
  longTaskMs: number;
  longTasks: number;
}

function percentile(sorted: readonly number[], share: number): number {
  if (sorted.length === 0) return 0;
  const index = Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1);
  return sorted[Math.max(0, index)] ?? 0;
}

export function summarizeFrames(
  deltas: readonly number[],
  durationMs: number,
  longTaskDurations: readonly number[],
): FrameReport {
  const sorted = [...deltas].sort((a, b) => a - b);
  const possible = Math.max(1, Math.round(durationMs / FRAME_BUDGET_MS));
  return {
    durationMs,
    frames: deltas.length,
    medianMs: percentile(sorted, 0.5),
    p95Ms: percentile(sorted, 0.95),
    maxMs: sorted.at(-1) ?? 0,
    droppedShare: Math.max(0, possible - deltas.length) / possible,
    longTaskMs: longTaskDurations.reduce((sum, duration) => sum + duration, 0),
    longTasks: longTaskDurations.length,
  };
}

export interface FrameRecording {
  /** Runs on every frame with the time since the previous one. */
  onFrame: (callback: (deltaMs: number) => void) => void;
  stop: () => FrameReport;
}

export function recordFrames(): FrameRecording {
  const deltas: number[] = [];
  const longTasks: number[] = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longTasks.push(entry.duration);
  });
  observer.observe({ type: 'longtask' });
  const startedAt = performance.now();
  let previous = startedAt;
  let frameCallback: ((deltaMs: number) => void) | null = null;
  let handle = 0;
  const tick = (now: number) => {
    const delta = now - previous;
    previous = now;
    deltas.push(delta);
    frameCallback?.(delta);
    handle = requestAnimationFrame(tick);
  };
  handle = requestAnimationFrame(tick);
  return {
    onFrame: (callback) => {
      frameCallback = callback;
    },
    stop: () => {
      cancelAnimationFrame(handle);
      for (const entry of observer.takeRecords()) longTasks.push(entry.duration);
      observer.disconnect();
      // The first delta runs from the start of the recording, not from a frame.
      return summarizeFrames(deltas.slice(1), performance.now() - startedAt, longTasks);
    },
  };
}
