// Marks a participant as speaking from the sound of their microphone: a loud frame keeps them speaking
// for a short while, so the mark does not flicker between words.
import type { VoiceParticipant } from '../../core/records';
import { useVoiceStore } from '../../core/stores/voiceStore';

const FFT_SIZE = 512;
const SMOOTHING = 0.72;
/** Root mean square of a frame above which it counts as speech. */
export const LOUD_FRAME_RMS = 0.018;
export const SPEAKING_HOLD_MS = 180;

export function rootMeanSquare(samples: Float32Array): number {
  let sum = 0;
  for (const sample of samples) sum += sample * sample;
  return samples.length === 0 ? 0 : Math.sqrt(sum / samples.length);
}

/** A muted participant never speaks; others do until the hold after their last loud frame. */
export function isSpeakingAt(now: number, lastLoudAt: number, muted: boolean): boolean {
  return !muted && now - lastLoudAt < SPEAKING_HOLD_MS;
}

function entryOf(userId: string): VoiceParticipant | undefined {
  return useVoiceStore.getState().participants.find((participant) => participant.userId === userId);
}

function writeSpeaking(entry: VoiceParticipant | undefined, isSpeaking: boolean): void {
  if (entry && entry.isSpeaking !== isSpeaking)
    useVoiceStore.getState().updateParticipant(entry.userId, { isSpeaking });
}

/**
 * Watches the track once per display frame and writes the user's `isSpeaking` when it changes.
 * Answers the stop function; without audio analysis in the page it watches nothing.
 */
export function startSpeakingMonitor(track: MediaStreamTrack, userId: string): () => void {
  let context: AudioContext | null = null;
  let analyser: AnalyserNode;
  let source: MediaStreamAudioSourceNode;
  try {
    context = new AudioContext();
    analyser = context.createAnalyser();
    analyser.fftSize = FFT_SIZE;
    analyser.smoothingTimeConstant = SMOOTHING;
    source = context.createMediaStreamSource(new MediaStream([track]));
    source.connect(analyser);
  } catch {
    context?.close().catch(() => undefined);
    return () => undefined;
  }
  const running = context;
  running.resume().catch(() => undefined);

  const samples = new Float32Array(FFT_SIZE);
  let lastLoudAt = Number.NEGATIVE_INFINITY;
  let frame = 0;
  const tick = (now: number) => {
    analyser.getFloatTimeDomainData(samples);
    if (rootMeanSquare(samples) > LOUD_FRAME_RMS) lastLoudAt = now;
    // Looked up once a frame: this runs for every participant at the display's rate.
    const entry = entryOf(userId);
    writeSpeaking(entry, isSpeakingAt(now, lastLoudAt, entry?.isMuted ?? true));
    frame = requestAnimationFrame(tick);
  };
  frame = requestAnimationFrame(tick);

  return () => {
    cancelAnimationFrame(frame);
    writeSpeaking(entryOf(userId), false);
    source.disconnect();
    running.close().catch(() => undefined);
  };
}
