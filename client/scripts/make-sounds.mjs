#!/usr/bin/env node
// Synthesises the two voice-room sounds: two soft sine chimes, rising for "join" and falling for
// "leave". Output format: RIFF WAVE, PCM, 2 channels, 48000 Hz, 16 bits, with a JUNK chunk before
// "fmt " and "smpl" and LIST/INFO chunks after "data". Deterministic: the same bytes every run.
// The files are committed; run this only after changing the sound: `npm run make:sounds`.
import { writeFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const SAMPLE_RATE = 48000;
const CHANNELS = 2;
const PEAK = 0.5; // -6 dBFS: clearly audible, never harsh next to voices

const outDir = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  '..',
  'public',
  'sounds',
  'voice',
);

/** Partials of a soft, slightly bell-like tone: [frequency ratio, level, decay time constant in s]. */
const PARTIALS = [
  [1, 1, 0.24],
  [2, 0.22, 0.12],
  [3, 0.06, 0.07],
  [4.16, 0.025, 0.05],
];

function renderChimes(frameCount, notes) {
  const left = new Float64Array(frameCount);
  const right = new Float64Array(frameCount);
  const attack = 0.008 * SAMPLE_RATE;
  const fadeOut = 0.05 * SAMPLE_RATE;
  for (const note of notes) {
    const start = Math.round(note.at * SAMPLE_RATE);
    const panAngle = (note.pan * Math.PI) / 2; // equal-power pan, 0 = left, 1 = right
    const gainL = Math.cos(panAngle) * note.level;
    const gainR = Math.sin(panAngle) * note.level;
    for (let i = start; i < frameCount; i++) {
      const n = i - start;
      const t = n / SAMPLE_RATE;
      const rise = n < attack ? Math.sin((Math.PI / 2) * (n / attack)) ** 2 : 1;
      let sample = 0;
      for (const [ratio, level, decay] of PARTIALS) {
        sample += level * Math.exp(-t / decay) * Math.sin(2 * Math.PI * note.frequency * ratio * t);
      }
      sample *= rise;
      left[i] += sample * gainL;
      right[i] += sample * gainR;
    }
  }
  // Close on true silence so that nothing clicks when the element stops.
  for (let i = Math.max(0, frameCount - fadeOut); i < frameCount; i++) {
    const k = (frameCount - 1 - i) / fadeOut;
    const g = Math.sin((Math.PI / 2) * k) ** 2;
    left[i] *= g;
    right[i] *= g;
  }
  let peak = 0;
  for (let i = 0; i < frameCount; i++) peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
  const scale = PEAK / peak;
  const pcm = Buffer.alloc(frameCount * CHANNELS * 2);
  for (let i = 0; i < frameCount; i++) {
    pcm.writeInt16LE(Math.round(left[i] * scale * 32767), i * 4);
    pcm.writeInt16LE(Math.round(right[i] * scale * 32767), i * 4 + 2);
  }
  return pcm;
}

function chunk(id, body) {
  const header = Buffer.alloc(8);
  header.write(id, 0, 4, 'ascii');
  header.writeUInt32LE(body.length, 4);
  const pad = body.length % 2 === 1 ? Buffer.alloc(1) : Buffer.alloc(0);
  return Buffer.concat([header, body, pad]);
}

function infoText(id, text) {
  return chunk(id, Buffer.from(`${text}\0`, 'ascii'));
}

function wave(frameCount, notes, title) {
  const junk = chunk('JUNK', Buffer.alloc(28));

  const fmt = Buffer.alloc(16);
  fmt.writeUInt16LE(1, 0); // PCM
  fmt.writeUInt16LE(CHANNELS, 2);
  fmt.writeUInt32LE(SAMPLE_RATE, 4);
  fmt.writeUInt32LE(SAMPLE_RATE * CHANNELS * 2, 8);
  fmt.writeUInt16LE(CHANNELS * 2, 12);
  fmt.writeUInt16LE(16, 14);

  const data = renderChimes(frameCount, notes);

  const smpl = Buffer.alloc(36);
  smpl.writeUInt32LE(0, 0); // manufacturer
  smpl.writeUInt32LE(0, 4); // product
  smpl.writeUInt32LE(Math.round(1e9 / SAMPLE_RATE), 8); // sample period in ns
  smpl.writeUInt32LE(notes[0].midiNote, 12); // unity note
  smpl.writeUInt32LE(0, 16); // pitch fraction
  smpl.writeUInt32LE(0, 20); // SMPTE format
  smpl.writeUInt32LE(0, 24); // SMPTE offset
  smpl.writeUInt32LE(0, 28); // loops
  smpl.writeUInt32LE(0, 32); // sampler data

  const info = Buffer.concat([
    Buffer.from('INFO', 'ascii'),
    infoText('INAM', title),
    infoText('IPRD', 'Parlune'),
    infoText('ISFT', 'Parlune make-sounds'),
  ]);

  const body = Buffer.concat([
    Buffer.from('WAVE', 'ascii'),
    junk,
    chunk('fmt ', fmt),
    chunk('data', data),
    chunk('smpl', smpl),
    chunk('LIST', info),
  ]);
  return Buffer.concat([chunk('RIFF', body)]);
}

const E5 = { frequency: 659.26, midiNote: 76 };
const B5 = { frequency: 987.77, midiNote: 83 };
const A5 = { frequency: 880.0, midiNote: 81 };
const D5 = { frequency: 587.33, midiNote: 74 };

const sounds = [
  {
    file: 'join.wav',
    title: 'Voice join',
    frames: 26308,
    notes: [
      { ...E5, at: 0, pan: 0.44, level: 0.8 },
      { ...B5, at: 0.105, pan: 0.56, level: 0.72 },
    ],
  },
  {
    file: 'out.wav',
    title: 'Voice leave',
    frames: 20538,
    notes: [
      { ...A5, at: 0, pan: 0.56, level: 0.72 },
      { ...D5, at: 0.095, pan: 0.44, level: 0.8 },
    ],
  },
];

mkdirSync(outDir, { recursive: true });
for (const sound of sounds) {
  writeFileSync(path.join(outDir, sound.file), wave(sound.frames, sound.notes, sound.title));
  console.log(`[sounds] wrote ${sound.file}: ${sound.frames} frames`);
}
