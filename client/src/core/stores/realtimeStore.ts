// The hub connection as the views see it: its state, the measured latency, and who is typing where.
import { create } from 'zustand';
import type { TypingEntry } from '../records';
import { moveToEndBy, removeBy, withKey, withoutKey } from './keyedMaps';
import type { KeyedMap } from './keyedMaps';

export type RealtimeStatus = 'disconnected' | 'connecting' | 'connected' | 'error';

export interface RealtimeState {
  status: RealtimeStatus;
  latencyMs: number | null;
  /** Channel or conversation id to the people typing there, oldest first. */
  typing: KeyedMap<TypingEntry[]>;

  setStatus: (status: RealtimeStatus) => void;
  setLatency: (latencyMs: number | null) => void;
  /** Replaces the same user's entry and puts it at the end. */
  setTyping: (scopeId: string, entry: TypingEntry) => void;
  clearTyping: (scopeId: string, userId: string) => void;
  reset: () => void;
}

type RealtimeData = Pick<RealtimeState, 'status' | 'latencyMs' | 'typing'>;

const initialState = (): RealtimeData => ({
  status: 'disconnected',
  latencyMs: null,
  typing: {},
});

const byUserId = (entry: TypingEntry) => entry.userId;

export const useRealtimeStore = create<RealtimeState>()((set, get) => ({
  ...initialState(),

  setStatus: (status) => {
    set({ status });
  },

  setLatency: (latencyMs) => {
    set({ latencyMs });
  },

  setTyping: (scopeId, entry) => {
    const { typing } = get();
    set({ typing: withKey(typing, scopeId, moveToEndBy(typing[scopeId] ?? [], entry, byUserId)) });
  },

  clearTyping: (scopeId, userId) => {
    const { typing } = get();
    const current = typing[scopeId];
    if (!current) return;
    const next = removeBy(current, userId, byUserId);
    if (next === current) return;
    set({
      typing: next.length === 0 ? withoutKey(typing, scopeId) : withKey(typing, scopeId, next),
    });
  },

  reset: () => {
    set(initialState());
  },
}));
