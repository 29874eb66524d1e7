// The bare list's data: the newest page on opening and older pages on request, through the same API
// and store the timeline uses, so only the rendering differs between the two.
import { useCallback, useEffect } from 'react';
import type { MessageBase } from '../src/core/records';
import type { MessageSource } from './benchScopes';

const NO_MESSAGES: readonly MessageBase[] = [];

export interface BareMessages {
  messages: readonly MessageBase[];
  loadOlder: () => void;
}

export function useBareMessages(source: MessageSource): BareMessages {
  const { scopeId, read, fetchPage } = source;
  const messages = source.useStore((state) => state.messages[scopeId] ?? NO_MESSAGES);

  useEffect(() => {
    read().setLoading(scopeId, true);
    fetchPage()
      .then((page) => {
        read().setMessages(scopeId, page.messages, page.hasMore, page.oldestId);
      })
      .catch((error: unknown) => {
        console.error('[bench] the newest page did not load', error);
      })
      .finally(() => {
        read().setLoading(scopeId, false);
      });
  }, [scopeId, read, fetchPage]);

  const loadOlder = useCallback(() => {
    const store = read();
    const oldestId = store.oldestId[scopeId];
    if (store.loading[scopeId] || !store.hasMore[scopeId] || !oldestId) return;
    store.setLoading(scopeId, true);
    fetchPage(oldestId)
      .then((page) => {
        read().prependMessages(scopeId, page.messages, page.hasMore, page.oldestId);
      })
      .catch((error: unknown) => {
        console.error('[bench] an older page did not load', error);
      })
      .finally(() => {
        read().setLoading(scopeId, false);
      });
  }, [scopeId, read, fetchPage]);

  return { messages, loadOlder };
}
