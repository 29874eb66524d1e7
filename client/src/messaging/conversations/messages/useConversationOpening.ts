// While a conversation is on screen it is the active one, with its hub group joined; switching to
// another leaves the first before joining the next.
import { useEffect } from 'react';
import { closeConversation, openConversation } from './conversationOpening';

export function useConversationOpening(conversationId: string | null): void {
  useEffect(() => {
    if (conversationId === null) return undefined;
    void openConversation(conversationId);
    return () => {
      closeConversation(conversationId);
    };
  }, [conversationId]);
}
