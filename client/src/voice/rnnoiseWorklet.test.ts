// Drives the real /rnnoise-worklet.js with a stand-in for the audio thread's globals.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

const FRAME = 480;
const source = readFileSync(path.resolve(__dirname, '../../public/rnnoise-worklet.js'), 'utf8');

interface Posted {
  message: { type: string; id: number; buffer: Float32Array };
  transfer: unknown[];
}

interface Processor {
  port: { onmessage: ((event: { data: unknown }) => void) | null; posted: Posted[] };
  pendingCount: number;
  readyFrames: Map<number, Float32Array>;
  fallbackFrames: Map<number, Float32Array>;
  process(inputs: Float32Array[][], outputs: Float32Array[][]): boolean;
}

function createProcessor(): Processor {
  const registry = new Map<string, new () => Processor>();
  class FakeAudioWorkletProcessor {
    port = {
      onmessage: null as ((event: { data: unknown }) => void) | null,
      posted: [] as Posted[],
      postMessage(message: Posted['message'], transfer: unknown[] = []) {
        this.posted.push({ message, transfer });
      },
    };
  }
  // The worklet is a classic script for the audio thread; run it with stand-ins for that thread's globals.
  // eslint-disable-next-line @typescript-eslint/no-implied-eval
  const load = new Function('AudioWorkletProcessor', 'registerProcessor', source) as (
    base: typeof FakeAudioWorkletProcessor,
    register: (name: string, processor: new () => Processor) => void,
  ) => void;
  load(FakeAudioWorkletProcessor, (name, processor) => registry.set(name, processor));
  const Processor = registry.get('rnnoise-processor');
  if (!Processor) throw new Error('rnnoise-processor was not registered');
  return new Processor();
}

/** A recognisable, never-zero input: sample k has the value (k + 1) / 2^20. */
const inputSample = (k: number) => Math.fround((k + 1) / 2 ** 20);

/** Runs `quanta` render quanta; `between` runs after each one, like the main thread would. */
function run(
  processor: Processor,
  totalSamples: number,
  quantum = 128,
  between: (processor: Processor) => void = () => undefined,
) {
  const output: number[] = [];
  for (let start = 0; start < totalSamples; start += quantum) {
    const input = Float32Array.from({ length: quantum }, (_, i) => inputSample(start + i));
    const out = new Float32Array(quantum);
    expect(processor.process([[input]], [[out]])).toBe(true);
    output.push(...out);
    between(processor);
  }
  return output;
}

function send(processor: Processor, data: unknown) {
  processor.port.onmessage?.({ data });
}

/** Answers every frame posted so far, scaled by 0.5, as the main thread's RNNoise would. */
function answerAll(processor: Processor, answered: Set<number>) {
  for (const { message } of processor.port.posted) {
    if (answered.has(message.id)) continue;
    answered.add(message.id);
    send(processor, {
      type: 'processed',
      id: message.id,
      buffer: message.buffer.map((x) => x * 0.5),
    });
  }
}

describe('noise-suppression worklet', () => {
  it('registers under the name "rnnoise-processor"', () => {
    expect(createProcessor()).toBeDefined();
  });

  it('posts 480-sample frames, transferring their buffers', () => {
    const processor = createProcessor();
    run(processor, 1024);
    const posted = processor.port.posted;
    expect(posted.map(({ message }) => message.id)).toEqual([0, 1]);
    for (const { message, transfer } of posted) {
      expect(message.type).toBe('process');
      expect(message.buffer).toHaveLength(FRAME);
      expect(transfer).toEqual([message.buffer.buffer]);
    }
    expect(posted[1]!.message.buffer[0]).toBe(inputSample(FRAME));
  });

  it.each([128, 100, 77])(
    'with no answers plays the raw input exactly 1440 samples late (quantum %i)',
    (quantum) => {
      const processor = createProcessor();
      const output = run(processor, 20 * FRAME, quantum);
      for (let j = 0; j < 1440; j++) expect(output[j]).toBe(0);
      for (let j = 1440; j < output.length; j++) expect(output[j]).toBe(inputSample(j - 1440));
      expect(processor.pendingCount).toBe(6);
      expect(processor.port.posted).toHaveLength(6);
    },
  );

  it('plays answered frames in capture order, each once, never more than 1440 samples late', () => {
    const processor = createProcessor();
    const answered = new Set<number>();
    const output = run(processor, 40 * FRAME, 128, (p) => answerAll(p, answered));
    const played = output.filter((x) => x !== 0);
    const firstPlayed = output.findIndex((x) => x !== 0);
    expect(firstPlayed).toBeGreaterThan(FRAME - 1);
    expect(played.length).toBeGreaterThan(30 * FRAME);
    played.forEach((value, k) => expect(value).toBe(Math.fround(inputSample(k) * 0.5)));
    let k = 0;
    output.forEach((value, j) => {
      if (value === 0) return;
      expect(j - k).toBeLessThanOrEqual(1440);
      k++;
    });
    expect(processor.pendingCount).toBeLessThanOrEqual(1);
  });

  it('drops an answer for a frame that already played raw', () => {
    const processor = createProcessor();
    const output = run(processor, 1440 + FRAME + 128);
    expect(output[1440]).toBe(inputSample(0));
    const late = processor.port.posted[0]!.message;
    const pendingBefore = processor.pendingCount;
    send(processor, { type: 'processed', id: late.id, buffer: new Float32Array(FRAME).fill(9) });
    expect(processor.pendingCount).toBe(pendingBefore - 1);
    expect(processor.readyFrames.has(0)).toBe(false);
    const more = run(processor, 2 * FRAME);
    expect(more.every((x) => x !== 9)).toBe(true);
  });

  it('ignores answers without a numeric id, but counts them as answered', () => {
    const processor = createProcessor();
    run(processor, 2 * FRAME);
    expect(processor.pendingCount).toBe(2);
    send(processor, { type: 'processed', id: '0', buffer: new Float32Array(FRAME) });
    send(processor, { type: 'processed', id: Number.NaN, buffer: new Float32Array(FRAME) });
    send(processor, { type: 'processed', id: 7, buffer: new Float32Array(FRAME) });
    send(processor, { type: 'processed', id: 8, buffer: new Float32Array(FRAME) });
    expect(processor.pendingCount).toBe(0);
    expect(processor.readyFrames.has(7)).toBe(true);
    send(processor, { type: 'other' });
    send(processor, null);
    expect(processor.pendingCount).toBe(0);
  });

  it('passes everything through after toggle(false), one frame late', () => {
    const processor = createProcessor();
    send(processor, { type: 'toggle', enabled: false });
    const output = run(processor, 10 * FRAME);
    expect(processor.port.posted).toHaveLength(0);
    for (let j = 0; j < FRAME; j++) expect(output[j]).toBe(0);
    for (let j = FRAME; j < output.length; j++) expect(output[j]).toBe(inputSample(j - FRAME));
    send(processor, { type: 'toggle', enabled: true });
    run(processor, 2 * FRAME);
    expect(processor.port.posted.length).toBeGreaterThan(0);
  });

  it('does nothing, and stays alive, without an input or output channel', () => {
    const processor = createProcessor();
    const out = new Float32Array(128).fill(5);
    expect(processor.process([[]], [[out]])).toBe(true);
    expect(processor.process([], [[out]])).toBe(true);
    expect(processor.process([[new Float32Array(128)]], [[]])).toBe(true);
    expect(out.every((x) => x === 5)).toBe(true);
    expect(processor.port.posted).toHaveLength(0);
  });
});
