// The voice room to rejoin after a reload, kept in session storage from a successful connection until
// a leave, a failed join or sign-out. An unexpected disconnection keeps it.
import { VOICE_RESUME_KEY } from '../../core/session/storedSession';
import { readVoiceRoomRef } from './voicePlace';
import type { VoiceRoomRef } from './voicePlace';

export interface ResumeRecord extends VoiceRoomRef {
  /** The server that owns the channel; null for a conversation or when it was not found. */
  serverId: string | null;
}

/** A stored value as a record; anything that does not fit counts as no record. */
export function parseResumeRecord(stored: string | null): ResumeRecord | null {
  if (stored === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(stored);
  } catch {
    return null;
  }
  const room = readVoiceRoomRef(value);
  if (room === null) return null;
  const { serverId } = value as Record<string, unknown>;
  return { ...room, serverId: typeof serverId === 'string' && serverId !== '' ? serverId : null };
}

function sessionStore(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

export function readResumeRecord(): ResumeRecord | null {
  try {
    return parseResumeRecord(sessionStore()?.getItem(VOICE_RESUME_KEY) ?? null);
  } catch {
    return null;
  }
}

export function writeResumeRecord(record: ResumeRecord): void {
  try {
    sessionStore()?.setItem(VOICE_RESUME_KEY, JSON.stringify(record));
  } catch {
    // Without storage there is nothing to resume after a reload.
  }
}

export function removeResumeRecord(): void {
  try {
    sessionStore()?.removeItem(VOICE_RESUME_KEY);
  } catch {
    // Nothing stored.
  }
}
