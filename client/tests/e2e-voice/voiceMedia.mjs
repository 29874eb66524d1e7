// What every voice test shares, whichever runner drives it (Playwright here, node:test for the desktop
// app): the tones that tell participants apart, Chromium's media flags, and the probe that listens to
// what a page receives. Plain JavaScript so that both runners can load it; types in voiceMedia.d.mts.
/* global window, MediaStream, Audio, AudioContext -- installAudioProbe runs in the page */
import { mkdirSync, renameSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const SAMPLE_RATE = 48_000;
const AMPLITUDE = 0.3;

// Frequencies (Hz) apart from each other and from each other's harmonics.
export const TONES = Object.freeze({ first: 440, second: 660, third: 1000 });

// `count` samples of the sine at `frequency`, starting `offset` samples into it.
export function toneSamples(frequency, count, offset = 0) {
  const samples = new Int16Array(count);
  for (let i = 0; i < count; i++) {
    const phase = (2 * Math.PI * frequency * (offset + i)) / SAMPLE_RATE;
    samples[i] = Math.round(Math.sin(phase) * AMPLITUDE * 32767);
  }
  return samples;
}

// A mono 16-bit WAV of two seconds of the tone for Chromium's fake capture, which loops it (a whole
// frequency fits a whole number of periods, so the loop is seamless). Every run writes the same bytes
// to the same place, through a rename so that a browser of another run never reads half a file.
export function toneFile(frequency) {
  const samples = toneSamples(frequency, SAMPLE_RATE * 2);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + samples.byteLength, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20); // PCM
  header.writeUInt16LE(1, 22); // mono
  header.writeUInt32LE(SAMPLE_RATE, 24);
  header.writeUInt32LE(SAMPLE_RATE * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(samples.byteLength, 40);
  const folder = path.join(tmpdir(), 'parlune-voice-tones');
  mkdirSync(folder, { recursive: true });
  const file = path.join(folder, `tone-${frequency}.wav`);
  const partial = `${file}.${process.pid}`;
  writeFileSync(partial, Buffer.concat([header, Buffer.from(samples.buffer)]));
  renameSync(partial, file);
  return file;
}

// The share of the samples' energy at `frequency` (Goertzel), from 0 to 1: near 1 for that tone alone,
// near 0 for silence, noise or another tone. Exact when the window holds a whole number of periods, as
// 100 ms windows do for whole frequencies in tens of hertz.
export function toneShare(samples, frequency) {
  const coefficient = 2 * Math.cos((2 * Math.PI * frequency) / SAMPLE_RATE);
  let previous = 0;
  let beforePrevious = 0;
  let energy = 0;
  for (const sample of samples) {
    const current = sample + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
    energy += sample * sample;
  }
  if (energy === 0) return 0;
  const power =
    previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
  return (2 * power) / (samples.length * energy);
}

// Chromium inside the media namespace: WebRTC over loopback and the veth pair with real host addresses
// (no mDNS names), a fake microphone playing `tone` when given, no permission prompts, and audio that
// plays without a gesture.
export function mediaFlags(tone) {
  const flags = [
    '--allow-loopback-in-peer-connection',
    '--disable-features=WebRtcHideLocalIpsWithMdns',
    '--use-fake-ui-for-media-stream',
    '--use-fake-device-for-media-stream',
    '--autoplay-policy=no-user-gesture-required',
  ];
  if (tone !== undefined) flags.push(`--use-file-for-fake-audio-capture=${toneFile(tone)}`);
  return flags;
}

// Runs in the page before its own scripts (serialised by the runner, so it uses nothing from outside).
// Every remote audio track a peer connection receives is fed into one AnalyserNode;
// window.__parluneVoiceProbe.spectrum(frequencies) then gives each frequency's peak and the spectrum's
// median in dB. It needs nothing from the client's code.
export function installAudioProbe() {
  const received = [];
  const Native = window.RTCPeerConnection;
  window.RTCPeerConnection = class extends Native {
    constructor(configuration) {
      super(configuration);
      this.addEventListener('track', (event) => {
        if (event.track.kind === 'audio') received.push(event.track);
      });
    }
  };
  let context;
  let analyser;
  const sources = new Map();
  const follow = () => {
    for (const track of received) {
      if (track.readyState === 'ended' || sources.has(track)) continue;
      const stream = new MediaStream([track]);
      // Chromium routes a remote track into Web Audio only while a media element plays it too.
      const element = new Audio();
      element.muted = true;
      element.srcObject = stream;
      element.play().catch(() => undefined);
      const source = context.createMediaStreamSource(stream);
      source.connect(analyser);
      sources.set(track, source);
    }
    for (const [track, source] of sources) {
      if (track.readyState !== 'ended') continue;
      source.disconnect();
      sources.delete(track);
    }
  };
  window.__parluneVoiceProbe = {
    async spectrum(frequencies) {
      if (!context) {
        context = new AudioContext({ sampleRate: 48000 });
        analyser = context.createAnalyser();
        analyser.fftSize = 8192;
        analyser.smoothingTimeConstant = 0;
      }
      await context.resume();
      follow();
      // A full window of fresh samples.
      await new Promise((resolve) => setTimeout(resolve, 250));
      const bins = new Float32Array(analyser.frequencyBinCount);
      analyser.getFloatFrequencyData(bins);
      const hertzPerBin = context.sampleRate / analyser.fftSize;
      const level = (bin) => (Number.isFinite(bins[bin]) ? bins[bin] : -200);
      const peaks = {};
      for (const frequency of frequencies) {
        const centre = Math.round(frequency / hertzPerBin);
        let peak = -200;
        for (let bin = centre - 3; bin <= centre + 3; bin++) peak = Math.max(peak, level(bin));
        peaks[frequency] = peak;
      }
      const speech = [];
      for (let bin = Math.round(100 / hertzPerBin); bin < 4000 / hertzPerBin; bin++)
        speech.push(level(bin));
      speech.sort((a, b) => a - b);
      return { peaks, floor: speech[Math.floor(speech.length / 2)] };
    },
  };
}

// The tones a measured spectrum holds, among `frequencies`, in ascending order: a tone counts when it
// stands well above the rest of the spectrum and is not faint.
export function heardTones(spectrum, frequencies) {
  return frequencies
    .filter(
      (frequency) =>
        spectrum.peaks[frequency] > -60 && spectrum.peaks[frequency] - spectrum.floor > 30,
    )
    .sort((a, b) => a - b);
}
