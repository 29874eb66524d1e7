// The hub replays nothing it sent while the connection was down, so after every reconnect the
// messages on screen are fetched again and laid over the list without moving the reader.
import { conversationApi } from '../api/conversationApi';
import { messageApi } from '../api/messageApi';
import type { ConversationMessage, Message, MessageBase, MessagePage } from '../records';
import { useChannelMessageStore } from '../stores/channelMessageStore';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { useConversationStore } from '../stores/conversationStore';

/** Older pages fetched at most when the newest one does not reach the list. */
export const RELOAD_EXTRA_PAGES = 3;

interface MessageScope<T extends MessageBase> {
  fetchPage: (before?: string) => Promise<MessagePage<T>>;
  current: () => T[];
  isLoading: () => boolean;
  merge: (newest: T[]) => boolean;
  replace: (messages: T[], hasMore: boolean, oldestId: string | null) => void;
}

async function reloadNewest<T extends MessageBase>(scope: MessageScope<T>): Promise<void> {
  // An opening under way fetches the newest page itself and replaces the list.
  if (scope.isLoading()) return;
  let collected: T[] = [];
  let before: string | undefined;
  for (let pages = 0; pages <= RELOAD_EXTRA_PAGES; pages += 1) {
    const page = await scope.fetchPage(before);
    collected = [...page.messages, ...collected];
    if (scope.isLoading()) return;
    const emptyList = scope.current().length === 0;
    if (!emptyList && scope.merge(collected)) return;
    if (emptyList || !page.hasMore || !page.oldestId || pages === RELOAD_EXTRA_PAGES) {
      scope.replace(collected, page.hasMore, page.oldestId);
      return;
    }
    before = page.oldestId;
  }
}

function channelScope(channelId: string): MessageScope<Message> {
  const store = useChannelMessageStore.getState;
  return {
    fetchPage: (before) => messageApi.getMessages(channelId, before),
    current: () => store().messages[channelId] ?? [],
    isLoading: () => store().loading[channelId] ?? false,
    merge: (newest) => store().mergeNewestPage(channelId, newest),
    replace: (messages, hasMore, oldestId) => {
      store().setMessages(channelId, messages, hasMore, oldestId);
    },
  };
}

function conversationScope(conversationId: string): MessageScope<ConversationMessage> {
  const store = useConversationStore.getState;
  return {
    fetchPage: (before) => conversationApi.getMessages(conversationId, before),
    current: () => store().messages[conversationId] ?? [],
    isLoading: () => store().loading[conversationId] ?? false,
    merge: (newest) => store().mergeNewestPage(conversationId, newest),
    replace: (messages, hasMore, oldestId) => {
      store().setMessages(conversationId, messages, hasMore, oldestId);
    },
  };
}

/** Fetches the channel timeline on screen and the conversation shown again, each on its own. */
export async function reloadShownMessages(): Promise<void> {
  const channelId = useChannelReadStateStore.getState().viewportChannelId;
  const conversationId = useConversationStore.getState().activeConversationId;
  const reloads: Promise<void>[] = [];
  if (channelId) reloads.push(reloadNewest(channelScope(channelId)));
  if (conversationId) reloads.push(reloadNewest(conversationScope(conversationId)));
  const results = await Promise.allSettled(reloads);
  for (const result of results)
    if (result.status === 'rejected')
      console.warn('[signalr] reloading messages after the reconnect failed', result.reason);
}
