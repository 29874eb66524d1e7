import { describe, expect, it } from 'vitest';
import { summarizeFrames } from './frameRecorder';

const frame = 1000 / 60;

describe('summarizeFrames', () => {
  it.each([
    {
      name: 'every frame on time',
      deltas: Array<number>(60).fill(frame),
      durationMs: 1000,
      expected: { medianMs: frame, p95Ms: frame, maxMs: frame, droppedShare: 0 },
    },
    {
      name: 'one stall of six frames in a second',
      deltas: [...Array<number>(54).fill(frame), 6 * frame],
      durationMs: 1000,
      expected: { medianMs: frame, p95Ms: frame, maxMs: 6 * frame, droppedShare: 5 / 60 },
    },
    {
      name: 'the slowest twentieth sets the p95',
      deltas: [...Array<number>(19).fill(10), 50],
      durationMs: 240,
      expected: { medianMs: 10, p95Ms: 10, maxMs: 50, droppedShare: 0 },
    },
    {
      name: 'no frame at all',
      deltas: [],
      durationMs: 500,
      expected: { medianMs: 0, p95Ms: 0, maxMs: 0, droppedShare: 1 },
    },
  ])('$name', ({ deltas, durationMs, expected }) => {
    expect(summarizeFrames(deltas, durationMs, [])).toMatchObject({
      ...expected,
      frames: deltas.length,
    });
  });

  it('adds up the long tasks', () => {
    expect(summarizeFrames([frame], frame, [70, 55.5])).toMatchObject({
      longTaskMs: 125.5,
      longTasks: 2,
    });
  });
});
