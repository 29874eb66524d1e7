import { useMemo } from 'react';
import type { Contact } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useConversationStore } from '../../core/stores/conversationStore';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { useServerStore } from '../../core/stores/serverStore';
import { useWorkspaceStore } from '../../core/stores/workspaceStore';
import { contactOf, sharedServersOf } from './contacts';
import type { ContactPerson } from './contacts';

/**
 * The person the centre shows: the draft contact, or the other member of the shown direct
 * conversation. Rebuilt from the current stores, so friendship and shared servers stay up to date.
 */
export function useSelectedContact(): Contact | null {
  const draft = useWorkspaceStore((state) => state.selectedDirectContact);
  const conversationId = useWorkspaceStore((state) => state.selectedConversationId);
  const summaries = useConversationStore((state) => state.summaries);
  const ownId = useAuthStore((state) => state.user?.id);
  const friends = useFriendsStore((state) => state.friends);
  const servers = useServerStore((state) => state.servers);
  const members = useServerStore((state) => state.members);

  return useMemo(() => {
    let person: ContactPerson | undefined = draft ?? undefined;
    const conversation = conversationId === null ? undefined : summaries[conversationId];
    if (!person && conversation?.type === 'direct') {
      const other = conversation.members.find((member) => member.userId !== ownId);
      if (other) person = { ...other, directConversationId: conversation.id };
    }
    if (!person) return null;
    const { userId } = person;
    const friend = friends.find((entry) => entry.userId === userId);
    return contactOf(person, friend, sharedServersOf(userId, servers, members));
  }, [draft, conversationId, summaries, ownId, friends, servers, members]);
}
