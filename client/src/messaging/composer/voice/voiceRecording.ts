// The fixed rules of a voice message: which container, how long, what the file is called.

/** Tried in this order; the first one the platform records is used. */
export const VOICE_CONTAINERS = ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4'] as const;

export const VOICE_SLICE_MS = 250;
export const VOICE_LIMIT_MS = 60_000;

export function pickVoiceContainer(isSupported: (type: string) => boolean): string | null {
  return VOICE_CONTAINERS.find((type) => isSupported(type)) ?? null;
}

/** "voice-<ms since the epoch>.webm" for WebM containers, else ".m4a". */
export function voiceFileName(type: string, nowMs: number): string {
  const extension = type.startsWith('audio/webm') ? 'webm' : 'm4a';
  return `voice-${String(nowMs)}.${extension}`;
}

/** Minutes and two-digit seconds ("0:07", "1:00"); partial seconds are cut off. */
export function formatVoiceElapsed(elapsedMs: number): string {
  const seconds = Math.max(0, Math.floor(elapsedMs / 1000));
  return `${String(Math.floor(seconds / 60))}:${String(seconds % 60).padStart(2, '0')}`;
}
