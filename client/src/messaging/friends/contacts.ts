// People one can write to. Friends and non-friends alike become a Contact: the servers the signed-in
// user shares with them (from the loaded member lists) and the one-line label naming those servers.
import { compareText } from '../../core/i18n';
import type { Contact, Friend, Presence, Server, ServerMember } from '../../core/records';
import { PRESENCE_RANK, readPresence } from '../../core/records';

/** The person a contact is made from: a friend, a member, a search result or a profile. */
export interface ContactPerson {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status?: string | null;
  directConversationId?: string | null;
}

/** Fixed texts of the label: they read the same in both languages. */
export function sharedServerLabel(servers: readonly Server[]): string {
  const [first, second] = servers;
  if (!first) return 'Ortak sunucu yok';
  if (!second) return first.name;
  if (servers.length === 2) return `${first.name} ve ${second.name}`;
  return `${first.name}, ${second.name} +${servers.length - 2}`;
}

/** The user's servers whose loaded member list holds the person, by name. */
export function sharedServersOf(
  userId: string,
  servers: readonly Server[],
  members: Readonly<Record<string, readonly ServerMember[] | undefined>>,
): Server[] {
  return servers
    .filter((server) => members[server.id]?.some((member) => member.userId === userId) ?? false)
    .sort((a, b) => compareText(a.name, b.name));
}

export function contactOf(
  person: ContactPerson,
  friend: Friend | undefined,
  sharedServers: Server[],
): Contact {
  return {
    userId: person.userId,
    username: person.username,
    displayName: person.displayName,
    avatarUrl: person.avatarUrl,
    status: readPresence(friend?.status ?? person.status),
    directConversationId: friend?.directConversationId ?? person.directConversationId ?? null,
    friendsSince: friend?.friendsSince ?? null,
    isFriend: friend !== undefined,
    sharedServers,
    sharedServerLabel: sharedServerLabel(sharedServers),
  };
}

function presenceRank(status: Presence): number {
  return PRESENCE_RANK[status];
}

/** Every friend as a contact: online first, then idle, busy and offline, then by name. */
export function friendContacts(
  friends: readonly Friend[],
  servers: readonly Server[],
  members: Readonly<Record<string, readonly ServerMember[] | undefined>>,
): Contact[] {
  return friends
    .map((friend) => contactOf(friend, friend, sharedServersOf(friend.userId, servers, members)))
    .sort(
      (a, b) =>
        presenceRank(a.status) - presenceRank(b.status) ||
        compareText(a.displayName, b.displayName),
    );
}
