// The bare list's data: the newest page on opening and older pages on request, through the same API
// and store the timeline uses, so only the rendering differs between the two.
import { useCallback, useEffect } from 'react';
import { messageApi } from '../src/core/api';
import type { Message } from '../src/core/records';
import { useChannelMessageStore } from '../src/core/stores/channelMessageStore';

const NO_MESSAGES: Message[] = [];

export interface BareChannel {
  messages: Message[];
  loadOlder: () => void;
}

export function useBareChannel(channelId: string): BareChannel {
  const messages = useChannelMessageStore((state) => state.messages[channelId] ?? NO_MESSAGES);

  useEffect(() => {
    const store = useChannelMessageStore.getState();
    store.setLoading(channelId, true);
    messageApi
      .getMessages(channelId)
      .then((page) => {
        store.setMessages(channelId, page.messages, page.hasMore, page.oldestId);
      })
      .catch((error: unknown) => {
        console.error('[bench] the newest page did not load', error);
      })
      .finally(() => {
        store.setLoading(channelId, false);
      });
  }, [channelId]);

  const loadOlder = useCallback(() => {
    const store = useChannelMessageStore.getState();
    const oldestId = store.oldestId[channelId];
    if (store.loading[channelId] || !store.hasMore[channelId] || !oldestId) return;
    store.setLoading(channelId, true);
    messageApi
      .getMessages(channelId, oldestId)
      .then((page) => {
        useChannelMessageStore
          .getState()
          .prependMessages(channelId, page.messages, page.hasMore, page.oldestId);
      })
      .catch((error: unknown) => {
        console.error('[bench] an older page did not load', error);
      })
      .finally(() => {
        useChannelMessageStore.getState().setLoading(channelId, false);
      });
  }, [channelId]);

  return { messages, loadOlder };
}
