// Where a scope's messages come from and are kept: a channel's or a conversation's API and store.
// Both stores have the same paged-list actions, so the bare list and the probes read either alike.
import { conversationApi, messageApi } from '../src/core/api';
import type { MessageBase, MessagePage } from '../src/core/records';
import { joinChannel, joinConversation, joinServer } from '../src/core/realtime';
import { useChannelMessageStore } from '../src/core/stores/channelMessageStore';
import { useConversationStore } from '../src/core/stores/conversationStore';
import type { BenchScope } from './benchTarget';

export interface PagedMessages {
  messages: Record<string, readonly MessageBase[]>;
  hasMore: Record<string, boolean>;
  oldestId: Record<string, string | null>;
  loading: Record<string, boolean>;
  // Methods, so a store of a message type that extends MessageBase fits: the bench writes back only
  // what that store's own API returned.
  setLoading(scopeId: string, loading: boolean): void;
  setMessages(
    scopeId: string,
    messages: MessageBase[],
    hasMore: boolean,
    oldestId: string | null,
  ): void;
  prependMessages(
    scopeId: string,
    messages: MessageBase[],
    hasMore: boolean,
    oldestId: string | null,
  ): void;
}

export interface MessageSource {
  scopeId: string;
  /** The store as a hook, for views. */
  useStore: <T>(select: (state: PagedMessages) => T) => T;
  read: () => PagedMessages;
  fetchPage: (before?: string) => Promise<MessagePage<MessageBase>>;
  /** The hub groups that bring the scope's live messages. */
  join: () => Promise<void>;
}

export function messageSourceOf(scope: BenchScope): MessageSource {
  if (scope.kind === 'channel') {
    const { serverId, channelId } = scope;
    return {
      scopeId: channelId,
      useStore: (select) => useChannelMessageStore((state) => select(state)),
      read: () => useChannelMessageStore.getState(),
      fetchPage: (before) => messageApi.getMessages(channelId, before),
      join: async () => {
        await joinServer(serverId);
        await joinChannel(channelId);
      },
    };
  }
  const { conversationId } = scope;
  return {
    scopeId: conversationId,
    useStore: (select) => useConversationStore((state) => select(state)),
    read: () => useConversationStore.getState(),
    fetchPage: (before) => conversationApi.getMessages(conversationId, before),
    join: () => joinConversation(conversationId),
  };
}
