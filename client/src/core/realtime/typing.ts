// Who is typing: an entry lives 3 seconds after that user's last typing event in that place.
import type { TypingEntry } from '../records';
import { useRealtimeStore } from '../stores/realtimeStore';
import { hubSession, TYPING_LIFETIME_MS } from './hubSession';

export function showTyping(entry: TypingEntry): void {
  const key = `${entry.channelId}:${entry.userId}`;
  const timers = hubSession.typingTimers;
  const previous = timers.get(key);
  if (previous !== undefined) clearTimeout(previous);
  useRealtimeStore.getState().setTyping(entry.channelId, entry);
  timers.set(
    key,
    setTimeout(() => {
      timers.delete(key);
      useRealtimeStore.getState().clearTyping(entry.channelId, entry.userId);
    }, TYPING_LIFETIME_MS),
  );
}

export function cancelTypingTimers(): void {
  for (const timer of hubSession.typingTimers.values()) clearTimeout(timer);
  hubSession.typingTimers.clear();
}
