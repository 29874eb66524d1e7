// Tells the channel that the user is typing, at most once every 2000 ms, and only over a connected
// hub: an announcement skipped while offline does not hold back the next one.
import { useCallback, useRef } from 'react';
import { sendTyping } from '../../core/realtime';
import { useRealtimeStore } from '../../core/stores/realtimeStore';

export const TYPING_ANNOUNCE_INTERVAL_MS = 2000;

export function useTypingAnnouncer(channelId: string): () => void {
  const last = useRef<{ channelId: string; at: number } | null>(null);
  return useCallback(() => {
    if (useRealtimeStore.getState().status !== 'connected') return;
    const now = Date.now();
    const previous = last.current;
    if (previous?.channelId === channelId && now - previous.at < TYPING_ANNOUNCE_INTERVAL_MS)
      return;
    last.current = { channelId, at: now };
    void sendTyping(channelId);
  }, [channelId]);
}
