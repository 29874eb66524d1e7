import { useLayoutEffect } from 'react';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useFriendsStore } from '../../../core/stores/friendsStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { selectionCorrection } from './conversationSelection';

/**
 * Keeps the friends workspace's selection pointing at something that exists. Runs before paint, so
 * a vanished conversation is never drawn.
 */
export function useConversationSelection(): void {
  const summaries = useConversationStore((state) => state.summaries);
  const friends = useFriendsStore((state) => state.friends);
  const selectedConversationId = useWorkspaceStore((state) => state.selectedConversationId);
  const selectedDirectContact = useWorkspaceStore((state) => state.selectedDirectContact);

  useLayoutEffect(() => {
    const next = selectionCorrection(
      { selectedConversationId, selectedDirectContact },
      summaries,
      friends,
    );
    if (next !== undefined) useWorkspaceStore.getState().setSelectedConversationId(next);
  }, [summaries, friends, selectedConversationId, selectedDirectContact]);
}
