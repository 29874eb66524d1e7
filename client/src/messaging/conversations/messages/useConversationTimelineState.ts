// What a conversation's timeline reads from the stores.
import type { ConversationMessage } from '../../../core/records';
import { useAuthStore } from '../../../core/stores/authStore';
import { useConversationStore } from '../../../core/stores/conversationStore';

const NO_MESSAGES: readonly ConversationMessage[] = [];

export interface ConversationTimelineState {
  messages: readonly ConversationMessage[];
  loading: boolean;
  hasMore: boolean;
  ownUserId: string | null;
}

/** A conversation that does not exist yet (a draft contact) has no messages and loads nothing. */
export function useConversationTimelineState(
  conversationId: string | null,
): ConversationTimelineState {
  const messages = useConversationStore(
    (state) => (conversationId ? state.messages[conversationId] : undefined) ?? NO_MESSAGES,
  );
  const loading = useConversationStore((state) =>
    conversationId ? (state.loading[conversationId] ?? false) : false,
  );
  const hasMore = useConversationStore((state) =>
    conversationId ? (state.hasMore[conversationId] ?? false) : false,
  );
  const ownUserId = useAuthStore((state) => state.user?.id ?? null);
  return { messages, loading, hasMore, ownUserId };
}
