import type { Presence } from './presence';

export interface MutualServer {
  serverId: string;
  name: string;
  iconUrl: string | null;
  memberCount: number;
}

export interface MutualFriend {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
}

export interface ProfileSummary {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: Presence;
  isCurrentUser: boolean;
  isBot: boolean;
  isFriend: boolean;
  friendsSince: string | null;
  directConversationId: string | null;
  mutualServers: MutualServer[];
  mutualFriends: MutualFriend[];
}

/** A private note about another user, visible only to its writer. */
export interface PrivateNote {
  content: string;
}
