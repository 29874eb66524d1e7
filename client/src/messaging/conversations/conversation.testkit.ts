// People of conversations for the inbox, centre and dialog tests.
import type { Contact, ConversationMember } from '../../core/records';
import { contactOf } from '../friends/contacts';

export function aConversationMember(
  userId: string,
  fields: Partial<ConversationMember> = {},
): ConversationMember {
  return {
    userId,
    username: userId,
    displayName: `Name ${userId}`,
    avatarUrl: null,
    status: 'online',
    isOwner: false,
    ...fields,
  };
}

/** Someone the user is about to write to for the first time; not a friend. */
export function aDraftContact(userId: string, directConversationId: string | null = null): Contact {
  return contactOf(
    {
      userId,
      username: userId,
      displayName: `Name ${userId}`,
      avatarUrl: null,
      directConversationId,
    },
    undefined,
    [],
  );
}
