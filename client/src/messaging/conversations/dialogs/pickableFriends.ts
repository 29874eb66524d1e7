import type { Contact, Friend, Server, ServerMember } from '../../../core/records';
import { contactOf, sharedServersOf } from '../../friends/contacts';

/** Friends who are not in the conversation yet, as contacts, by display name. */
export function pickableFriends(
  friends: readonly Friend[],
  memberIds: ReadonlySet<string>,
  servers: readonly Server[],
  members: Readonly<Record<string, readonly ServerMember[] | undefined>>,
  compare: (a: string, b: string) => number,
): Contact[] {
  return friends
    .filter((friend) => !memberIds.has(friend.userId))
    .map((friend) => contactOf(friend, friend, sharedServersOf(friend.userId, servers, members)))
    .sort((a, b) => compare(a.displayName, b.displayName));
}
