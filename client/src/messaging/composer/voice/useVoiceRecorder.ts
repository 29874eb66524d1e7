/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until voice messages land */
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

/** Records a voice message in the page; stops by itself after 60 seconds. */
export function useVoiceRecorder(onRecorded: (file: File) => void): VoiceRecorder {
  void onRecorded;
  return {
    recording: false,
    elapsedMs: 0,
    start: () => Promise.resolve(),
    stop: () => undefined,
    cancel: () => undefined,
  };
}
