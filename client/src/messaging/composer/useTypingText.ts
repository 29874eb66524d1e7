// Who else is typing in a channel or conversation, as the text the typing line shows.
import type { TypingEntry } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useRealtimeStore } from '../../core/stores/realtimeStore';
import { typingText } from './typingText';
import type { TypingText } from './typingText';

const NOBODY: readonly TypingEntry[] = [];

/** Null while nobody but the signed-in user (on another device) is typing there. */
export function useTypingText(scopeId: string | null): TypingText | null {
  const entries = useRealtimeStore((state) => (scopeId ? state.typing[scopeId] : null) ?? NOBODY);
  const selfId = useAuthStore((state) => state.user?.id ?? null);
  return typingText(
    entries.filter((entry) => entry.userId !== selfId).map((entry) => entry.displayName),
  );
}
