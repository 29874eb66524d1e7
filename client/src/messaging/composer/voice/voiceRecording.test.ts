import { describe, expect, it } from 'vitest';
import { formatVoiceElapsed, pickVoiceContainer, voiceFileName } from './voiceRecording';

describe('pickVoiceContainer', () => {
  it.each([
    ['everything', ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4'], 'audio/webm;codecs=opus'],
    ['plain WebM before MP4', ['audio/mp4', 'audio/webm'], 'audio/webm'],
    ['only MP4', ['audio/mp4'], 'audio/mp4'],
    ['nothing known', ['audio/ogg'], null],
  ])('%s', (_case, supported, expected) => {
    expect(pickVoiceContainer((type) => supported.includes(type))).toBe(expected);
  });
});

describe('voiceFileName', () => {
  it.each([
    ['audio/webm;codecs=opus', 'voice-1700000000123.webm'],
    ['audio/webm', 'voice-1700000000123.webm'],
    ['audio/mp4', 'voice-1700000000123.m4a'],
  ])('%s', (type, expected) => {
    expect(voiceFileName(type, 1_700_000_000_123)).toBe(expected);
  });
});

describe('formatVoiceElapsed', () => {
  it.each([
    [0, '0:00'],
    [999, '0:00'],
    [7_250, '0:07'],
    [59_999, '0:59'],
    [60_000, '1:00'],
    [125_000, '2:05'],
  ])('%i ms', (elapsedMs, expected) => {
    expect(formatVoiceElapsed(elapsedMs)).toBe(expected);
  });
});
