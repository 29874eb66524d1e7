// Leaves the service has not heard yet. A leave that cannot be delivered completes locally and waits
// here, in local storage so that it outlives reloads and restarts, until the service takes it or
// refuses it with a 4xx status.
import { isAxiosError } from 'axios';
import { conversationApi } from '../../core/api/conversationApi';
import { messageApi } from '../../core/api/messageApi';
import { storedSessionGeneration } from '../../core/session/storedSession';
import { useAuthStore } from '../../core/stores/authStore';
import { withinTime } from './timeLimit';
import { readVoiceRoomRef } from './voicePlace';
import type { VoiceRoomRef } from './voicePlace';

export const PENDING_LEAVES_KEY = 'parlune.voice.pendingLeaves';
export const FLUSH_DELAY_MS = 500;
/** A leave that has no answer by then counts as undelivered, so nothing waits on it for good. */
export const LEAVE_TIMEOUT_MS = 5000;

/** The room the service has not heard the user leave. */
export type PendingLeave = VoiceRoomRef;

/** The stored queue; entries that do not fit are dropped and anything unreadable is empty. */
export function parsePendingLeaves(stored: string | null): PendingLeave[] {
  if (stored === null) return [];
  try {
    const value: unknown = JSON.parse(stored);
    if (!Array.isArray(value)) return [];
    return value.map(readVoiceRoomRef).filter((leave) => leave !== null);
  } catch {
    return [];
  }
}

function localStore(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function readPendingLeaves(): PendingLeave[] {
  try {
    return parsePendingLeaves(localStore()?.getItem(PENDING_LEAVES_KEY) ?? null);
  } catch {
    return [];
  }
}

function savePendingLeaves(queue: PendingLeave[]): void {
  try {
    if (queue.length === 0) localStore()?.removeItem(PENDING_LEAVES_KEY);
    else localStore()?.setItem(PENDING_LEAVES_KEY, JSON.stringify(queue));
  } catch {
    // Storage errors are ignored: the leave is then lost, as it would be without storage.
  }
}

const sameLeave = (a: PendingLeave) => (b: PendingLeave) =>
  a.scope === b.scope && a.roomId === b.roomId;

/** Queues a leave at the end, replacing an equal one. */
export function addPendingLeave(leave: PendingLeave): void {
  const others = readPendingLeaves().filter((entry) => !sameLeave(leave)(entry));
  savePendingLeaves([...others, leave]);
}

function dropPendingLeave(leave: PendingLeave): void {
  savePendingLeaves(readPendingLeaves().filter((entry) => !sameLeave(leave)(entry)));
}

/** Tells the service the user left that room; fails when it does not answer in time. */
export async function sendLeave({ scope, roomId }: PendingLeave): Promise<void> {
  const request =
    scope === 'channel' ? messageApi.leaveVoice(roomId) : conversationApi.leaveVoice(roomId);
  await withinTime(request, LEAVE_TIMEOUT_MS, 'The voice leave');
}

function refusedByService(error: unknown): boolean {
  const status = isAxiosError(error) ? error.response?.status : undefined;
  return status !== undefined && status >= 400 && status < 500;
}

// Requests need a session: sent while signed out, they would end in a forced sign-out.
function mayFlush(): boolean {
  const online = typeof navigator === 'undefined' || navigator.onLine;
  return online && useAuthStore.getState().isAuthenticated;
}

let running: Promise<void> | null = null;
let flushAgain = false;
let flushTimer: ReturnType<typeof setTimeout> | null = null;

/** Sends the queue front to back and stops at the first leave that could not be delivered. */
export async function flushPendingLeaves(): Promise<void> {
  if (!mayFlush()) return;
  if (running) {
    flushAgain = true;
    return;
  }
  running = sendQueue();
  try {
    await running;
  } finally {
    running = null;
    if (flushAgain) {
      flushAgain = false;
      schedulePendingLeaveFlush();
    }
  }
}

async function sendQueue(): Promise<void> {
  const session = storedSessionGeneration();
  for (const leave of readPendingLeaves()) {
    // Signed out meanwhile: the rest waits for the next session.
    if (session !== storedSessionGeneration()) break;
    // Withdrawn by a join of that room since the flush began.
    if (!readPendingLeaves().some(sameLeave(leave))) continue;
    try {
      await sendLeave(leave);
    } catch (error) {
      if (!refusedByService(error)) break;
    }
    dropPendingLeave(leave);
  }
}

/**
 * A join of a room supersedes a queued leave of it: sent later, that leave would end the new seat. Drops
 * the entry and waits out a flush that may be sending it right now.
 */
export async function withdrawPendingLeave(room: PendingLeave): Promise<void> {
  dropPendingLeave(room);
  await running;
}

/** One flush 500 ms from now, unless one is already waiting. */
export function schedulePendingLeaveFlush(): void {
  if (!mayFlush() || flushTimer !== null) return;
  flushTimer = setTimeout(() => {
    flushTimer = null;
    void flushPendingLeaves();
  }, FLUSH_DELAY_MS);
}
