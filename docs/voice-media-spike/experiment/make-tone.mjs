// Writes a 48 kHz mono 16-bit WAV: 2 s of a 440 Hz tone at about -12 dBFS, then 2 s of silence (Chromium loops it),
// so Janus's audio-level detection sees talking and stopped-talking.
import { writeFileSync } from 'node:fs';
const rate = 48000, seconds = 4, n = rate * seconds;
const buf = Buffer.alloc(44 + n * 2);
buf.write('RIFF', 0); buf.writeUInt32LE(36 + n * 2, 4); buf.write('WAVE', 8); buf.write('fmt ', 12);
buf.writeUInt32LE(16, 16); buf.writeUInt16LE(1, 20); buf.writeUInt16LE(1, 22); buf.writeUInt32LE(rate, 24);
buf.writeUInt32LE(rate * 2, 28); buf.writeUInt16LE(2, 32); buf.writeUInt16LE(16, 34); buf.write('data', 36); buf.writeUInt32LE(n * 2, 40);
for (let i = 0; i < n; i++) {
  const v = i < rate * 2 ? Math.sin((2 * Math.PI * 440 * i) / rate) * 0.25 : 0;
  buf.writeInt16LE(Math.round(v * 32767), 44 + i * 2);
}
writeFileSync(process.argv[2] ?? '/tmp/voice-spike/experiment/tone.wav', buf);
