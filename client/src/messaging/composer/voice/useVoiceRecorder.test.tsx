import { act, useEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../../core/i18n';
import { useToastStore } from '../../../core/stores/toastStore';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { useVoiceRecorder } from './useVoiceRecorder';
import type { VoiceRecorder } from './useVoiceRecorder';

const NOW = 1_700_000_000_000;

/** Stands in for the platform recorder: the test feeds its data slices. */
class FakeRecorder {
  static supported: string[] = [];
  static last: FakeRecorder | null = null;
  static isTypeSupported(type: string) {
    return FakeRecorder.supported.includes(type);
  }

  state: 'inactive' | 'recording' = 'inactive';
  timeslice: number | undefined;
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;

  constructor(
    readonly stream: unknown,
    readonly options: { mimeType: string },
  ) {
    FakeRecorder.last = this;
  }

  start(timeslice: number) {
    this.state = 'recording';
    this.timeslice = timeslice;
  }

  slice(text: string) {
    this.ondataavailable?.({ data: new Blob([text]) });
  }

  /** Like the platform: the stop event comes after the call returns. */
  stop() {
    this.state = 'inactive';
    void Promise.resolve().then(() => this.onstop?.());
  }
}

const track = { stop: vi.fn() };
const getUserMedia = vi.fn<(constraints: MediaStreamConstraints) => Promise<unknown>>();
const recorded: File[] = [];
let recorder: VoiceRecorder;

function Harness() {
  const current = useVoiceRecorder((file) => recorded.push(file));
  useEffect(() => {
    recorder = current;
  });
  return null;
}

const flush = () =>
  act(async () => {
    await Promise.resolve();
  });
const startRecording = () => act(() => recorder.start());
const advance = (ms: number) =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
const toasts = () => useToastStore.getState().toasts.map((toast) => toast.message);

beforeEach(async () => {
  setLanguagePreference('en');
  vi.useFakeTimers({ now: NOW });
  FakeRecorder.supported = ['audio/webm', 'audio/mp4'];
  FakeRecorder.last = null;
  track.stop.mockReset();
  getUserMedia.mockReset().mockResolvedValue({ getTracks: () => [track] });
  recorded.length = 0;
  useToastStore.setState({ toasts: [] });
  vi.stubGlobal('MediaRecorder', FakeRecorder);
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: { getUserMedia },
  });
  await mountInDocument(<Harness />);
});

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

it('records the first supported container in 250 ms slices and attaches it on stop', async () => {
  await startRecording();
  expect(getUserMedia).toHaveBeenCalledWith({
    audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
  });
  expect(FakeRecorder.last?.options.mimeType).toBe('audio/webm');
  expect(FakeRecorder.last?.timeslice).toBe(250);
  expect(recorder.recording).toBe(true);

  await advance(1_250);
  expect(recorder.elapsedMs).toBe(1_250);
  FakeRecorder.last?.slice('abc');
  FakeRecorder.last?.slice('');
  FakeRecorder.last?.slice('de');
  act(() => recorder.stop());
  await flush();

  expect(recorder.recording).toBe(false);
  expect(track.stop).toHaveBeenCalled();
  expect(recorded).toHaveLength(1);
  const [file] = recorded;
  expect(file?.name).toBe(`voice-${String(NOW + 1_250)}.webm`);
  expect(file?.type).toBe('audio/webm');
  expect(file?.size).toBe('abcde'.length);
});

it('stops by itself at 60 seconds and attaches what was recorded', async () => {
  FakeRecorder.supported = ['audio/mp4'];
  await startRecording();
  FakeRecorder.last?.slice('x');
  await advance(59_750);
  expect(recorder.recording).toBe(true);
  await advance(250);
  expect(recorder.recording).toBe(false);
  expect(track.stop).toHaveBeenCalled();
  expect(recorded.map((file) => [file.name, file.type])).toEqual([
    [`voice-${String(NOW + 60_000)}.m4a`, 'audio/mp4'],
  ]);
});

describe('adds nothing and releases the microphone', () => {
  it.each([
    ['on cancel', true, () => recorder.cancel()],
    ['for an empty recording', false, () => recorder.stop()],
    ['on unmount', true, unmountAll],
  ])('%s', async (_case, withData, end) => {
    await startRecording();
    if (withData) FakeRecorder.last?.slice('abc');
    act(end);
    await flush();
    expect(track.stop).toHaveBeenCalled();
    expect(recorded).toEqual([]);
  });

  it('when the microphone is granted only after cancelling', async () => {
    let grant: (stream: unknown) => void = () => undefined;
    getUserMedia.mockReturnValue(new Promise((resolve) => (grant = resolve)));
    const starting = recorder.start();
    act(() => recorder.cancel());
    await act(async () => {
      grant({ getTracks: () => [track] });
      await starting;
    });
    expect(track.stop).toHaveBeenCalled();
    expect(FakeRecorder.last).toBeNull();
    expect(recorder.recording).toBe(false);
  });
});

describe('errors become toasts', () => {
  it.each([
    [
      'no known container',
      () => (FakeRecorder.supported = ['audio/ogg']),
      'Your browser does not support voice messages.',
    ],
    [
      'no recorder at all',
      () => vi.stubGlobal('MediaRecorder', undefined),
      'Your browser does not support voice messages.',
    ],
    [
      'microphone refused',
      () => getUserMedia.mockRejectedValue(new DOMException('no', 'NotAllowedError')),
      'Microphone permission denied.',
    ],
  ])('%s', async (_case, arrange, message) => {
    arrange();
    await startRecording();
    expect(toasts()).toEqual([message]);
    expect(recorder.recording).toBe(false);
    expect(FakeRecorder.last).toBeNull();
  });
});
