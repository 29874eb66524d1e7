// Tells a channel or conversation that the user is typing, at most once every 2000 ms, and only over
// a connected hub: an announcement skipped while offline does not hold back the next one.
import { useCallback, useRef } from 'react';
import { sendConversationTyping, sendTyping } from '../../core/realtime';
import { useRealtimeStore } from '../../core/stores/realtimeStore';

export const TYPING_ANNOUNCE_INTERVAL_MS = 2000;

export type TypingScope = 'channel' | 'conversation';

/** Nothing is announced without an id (a conversation that does not exist yet). */
export function useTypingAnnouncer(scope: TypingScope, scopeId: string | null): () => void {
  const last = useRef<{ scopeId: string; at: number } | null>(null);
  return useCallback(() => {
    if (scopeId === null || useRealtimeStore.getState().status !== 'connected') return;
    const now = Date.now();
    const previous = last.current;
    if (previous?.scopeId === scopeId && now - previous.at < TYPING_ANNOUNCE_INTERVAL_MS) return;
    last.current = { scopeId, at: now };
    void (scope === 'channel' ? sendTyping(scopeId) : sendConversationTyping(scopeId));
  }, [scope, scopeId]);
}
