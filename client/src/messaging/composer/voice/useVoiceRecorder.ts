import { useCallback, useEffect, useRef, useState } from 'react';
import { translate } from '../../../core/i18n';
import type { TranslationKey } from '../../../core/i18n';
import { useToastStore } from '../../../core/stores/toastStore';
import {
  VOICE_LIMIT_MS,
  VOICE_SLICE_MS,
  pickVoiceContainer,
  voiceFileName,
} from './voiceRecording';

export interface VoiceRecorder {
  recording: boolean;
  /** Milliseconds since the recording started, updated every 250 ms. */
  elapsedMs: number;
  /** Asks for the microphone and starts; refusals and missing support end in an error toast. */
  start: () => Promise<void>;
  /** Ends the recording and hands the file to `onRecorded` (nothing for an empty recording). */
  stop: () => void;
  cancel: () => void;
}

/** One recording from the microphone grant to the file. */
interface Take {
  stream: MediaStream;
  recorder: MediaRecorder;
  type: string;
  chunks: Blob[];
  /** False once cancelled: whatever the recorder still flushes is dropped. */
  keep: boolean;
  ticker?: ReturnType<typeof setInterval>;
  limit?: ReturnType<typeof setTimeout>;
}

const MICROPHONE: MediaStreamConstraints = {
  audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
};

function showError(key: TranslationKey): void {
  useToastStore.getState().error(translate(key));
}

function canRecord(): boolean {
  return (
    typeof MediaRecorder !== 'undefined' &&
    // Missing outside secure contexts, whatever the DOM types say.
    typeof (navigator.mediaDevices as MediaDevices | undefined)?.getUserMedia === 'function'
  );
}

function releaseMicrophone(stream: MediaStream): void {
  for (const track of stream.getTracks()) track.stop();
}

/** Stops timers, recorder and microphone; the recorder's stop event then hands over the data. */
function endTake(take: Take): void {
  clearInterval(take.ticker);
  clearTimeout(take.limit);
  if (take.recorder.state !== 'inactive') take.recorder.stop();
  releaseMicrophone(take.stream);
}

/** Records a voice message in the page; stops by itself after 60 seconds. */
export function useVoiceRecorder(onRecorded: (file: File) => void): VoiceRecorder {
  const [recording, setRecording] = useState(false);
  const [elapsedMs, setElapsedMs] = useState(0);
  const takeRef = useRef<Take | null>(null);
  const startingRef = useRef(false);
  // Bumped by every start, stop, cancel and unmount: a microphone granted after that is let go.
  const attemptRef = useRef(0);
  const onRecordedRef = useRef(onRecorded);
  useEffect(() => {
    onRecordedRef.current = onRecorded;
  });

  /** Ends the current take; false when nothing was recording. */
  const finish = useCallback((keep: boolean): boolean => {
    attemptRef.current += 1;
    const take = takeRef.current;
    if (take === null) return false;
    takeRef.current = null;
    take.keep = keep;
    endTake(take);
    return true;
  }, []);

  const settle = useCallback(
    (keep: boolean) => {
      if (!finish(keep)) return;
      setRecording(false);
      setElapsedMs(0);
    },
    [finish],
  );
  const stop = useCallback(() => settle(true), [settle]);
  const cancel = useCallback(() => settle(false), [settle]);

  const begin = useCallback(
    (stream: MediaStream, type: string) => {
      const recorder = new MediaRecorder(stream, { mimeType: type });
      const take: Take = { stream, recorder, type, chunks: [], keep: true };
      recorder.ondataavailable = (event) => {
        if (event.data.size > 0) take.chunks.push(event.data);
      };
      recorder.onstop = () => {
        // The recorder can also stop on its own (the microphone went away): end the take here too.
        if (takeRef.current === take) settle(true);
        if (!take.keep || take.chunks.length === 0) return;
        const file = new File(take.chunks, voiceFileName(take.type, Date.now()), {
          type: take.type,
        });
        onRecordedRef.current(file);
      };
      recorder.start(VOICE_SLICE_MS);
      const startedAt = Date.now();
      take.ticker = setInterval(() => setElapsedMs(Date.now() - startedAt), VOICE_SLICE_MS);
      take.limit = setTimeout(stop, VOICE_LIMIT_MS);
      takeRef.current = take;
      setElapsedMs(0);
      setRecording(true);
    },
    [settle, stop],
  );

  const start = useCallback(async () => {
    if (takeRef.current !== null || startingRef.current) return;
    const type = canRecord()
      ? pickVoiceContainer((candidate) => MediaRecorder.isTypeSupported(candidate))
      : null;
    if (type === null) {
      showError('chat.voiceMessage.unsupported');
      return;
    }
    attemptRef.current += 1;
    const attempt = attemptRef.current;
    startingRef.current = true;
    let stream: MediaStream;
    try {
      stream = await navigator.mediaDevices.getUserMedia(MICROPHONE);
    } catch {
      if (attempt === attemptRef.current) showError('chat.voiceMessage.permissionDenied');
      return;
    } finally {
      startingRef.current = false;
    }
    if (attempt !== attemptRef.current) {
      releaseMicrophone(stream);
      return;
    }
    try {
      begin(stream, type);
    } catch {
      releaseMicrophone(stream);
      showError('chat.voiceMessage.unsupported');
    }
  }, [begin]);

  useEffect(
    () => () => {
      finish(false);
    },
    [finish],
  );

  return { recording, elapsedMs, start, stop, cancel };
}
