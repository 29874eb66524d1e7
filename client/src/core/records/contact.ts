import type { Presence } from './presence';
import type { Server } from './server';

/** A person one can write to, derived from the friends list or from a server's members. */
export interface Contact {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: Presence;
  directConversationId: string | null;
  /** Null for someone who is not a friend. */
  friendsSince: string | null;
  isFriend: boolean;
  /** Servers of the signed-in user whose loaded member list holds the person, sorted by name. */
  sharedServers: Server[];
  sharedServerLabel: string;
}
