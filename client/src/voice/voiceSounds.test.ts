// The two voice-room sounds are committed files (scripts/make-sounds.mjs); this pins their format.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';

interface Chunk {
  id: string;
  offset: number;
  size: number;
}

function readChunks(file: Buffer): Chunk[] {
  const chunks: Chunk[] = [];
  let offset = 12;
  while (offset + 8 <= file.length) {
    const id = file.toString('ascii', offset, offset + 4);
    const size = file.readUInt32LE(offset + 4);
    chunks.push({ id, offset: offset + 8, size });
    offset += 8 + size + (size % 2);
  }
  expect(offset).toBe(file.length);
  return chunks;
}

const sounds: [string, number][] = [
  ['join.wav', 26308],
  ['out.wav', 20538],
];

describe.each(sounds)('sounds/voice/%s', (name, frames) => {
  const file = readFileSync(path.resolve(__dirname, '../../public/sounds/voice', name));
  const chunks = readChunks(file);
  const chunk = (id: string) => chunks.find((c) => c.id === id)!;

  it('is a RIFF WAVE file with JUNK before "fmt " and smpl, LIST after "data"', () => {
    expect(file.toString('ascii', 0, 4)).toBe('RIFF');
    expect(file.readUInt32LE(4)).toBe(file.length - 8);
    expect(file.toString('ascii', 8, 12)).toBe('WAVE');
    expect(chunks.map((c) => c.id)).toEqual(['JUNK', 'fmt ', 'data', 'smpl', 'LIST']);
  });

  it(`is PCM, 2 channels, 48000 Hz, 16 bits, ${frames} frames`, () => {
    const fmt = chunk('fmt ');
    expect(file.readUInt16LE(fmt.offset)).toBe(1);
    expect(file.readUInt16LE(fmt.offset + 2)).toBe(2);
    expect(file.readUInt32LE(fmt.offset + 4)).toBe(48000);
    expect(file.readUInt32LE(fmt.offset + 8)).toBe(48000 * 4);
    expect(file.readUInt16LE(fmt.offset + 12)).toBe(4);
    expect(file.readUInt16LE(fmt.offset + 14)).toBe(16);
    expect(chunk('data').size).toBe(frames * 4);
  });

  it('starts and ends in silence and never clips', () => {
    const data = chunk('data');
    const sample = (frame: number, channel: number) =>
      file.readInt16LE(data.offset + frame * 4 + channel * 2);
    let peak = 0;
    for (let frame = 0; frame < frames; frame++) {
      peak = Math.max(peak, Math.abs(sample(frame, 0)), Math.abs(sample(frame, 1)));
    }
    expect(peak).toBeGreaterThan(8000);
    expect(peak).toBeLessThan(32000);
    for (const frame of [0, frames - 1]) {
      expect(Math.abs(sample(frame, 0))).toBeLessThan(64);
      expect(Math.abs(sample(frame, 1))).toBeLessThan(64);
    }
  });
});
