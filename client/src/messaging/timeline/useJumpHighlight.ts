// The highlighted jump target: while it is in the list it is centred, the jump stops loading, and the
// highlight goes 2600 ms later (a new highlight starts the wait again).
import { useEffect } from 'react';
import type { Message } from '../../core/records';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';

export const HIGHLIGHT_MS = 2600;

/** The highlighted message id when it is in this list. */
export function useJumpHighlight(messages: readonly Message[], loading: boolean): string | null {
  const highlighted = useChannelMessageStore((state) => state.highlightedMessageId);
  const present = highlighted !== null && messages.some((message) => message.id === highlighted);

  useEffect(() => {
    const store = useChannelMessageStore.getState();
    if (present) {
      store.setJumpLoading(false);
      const timer = setTimeout(() => {
        if (useChannelMessageStore.getState().highlightedMessageId === highlighted)
          useChannelMessageStore.getState().setHighlightedMessageId(null);
      }, HIGHLIGHT_MS);
      return () => {
        clearTimeout(timer);
      };
    }
    if (highlighted === null && !loading && store.pendingJumpTarget === null)
      store.setJumpLoading(false);
    return undefined;
  }, [present, highlighted, loading]);

  return present ? highlighted : null;
}
