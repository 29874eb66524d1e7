import type { ConversationMessage } from './message';
import type { Presence } from './presence';

export interface ConversationMember {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: Presence;
  isOwner: boolean;
}

export interface ConversationSummary {
  id: string;
  type: 'direct' | 'group';
  name: string | null;
  members: ConversationMember[];
  lastMessage: ConversationMessage | null;
  lastMessageAt: string | null;
  updatedAt: string;
}

export interface Friend {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: Presence;
  directConversationId: string | null;
  friendsSince: string;
}

export interface FriendRequestUser {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: Presence;
}

export interface FriendRequest {
  friendshipId: string;
  user: FriendRequestUser;
  createdAt: string;
}

export interface BlockedUser {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  blockedAt: string;
}

export interface FriendsOverview {
  friends: Friend[];
  incomingRequests: FriendRequest[];
  outgoingRequests: FriendRequest[];
  blockedUsers: BlockedUser[];
  blockedByUsers: BlockedUser[];
}

export type RelationshipState =
  'none' | 'friends' | 'incoming' | 'outgoing' | 'blocked' | 'rejected';

export interface UserSearchResult {
  userId: string;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  status: Presence;
  friendshipId: string | null;
  relationshipState: RelationshipState;
}

/** The profile fields a `UserProfileUpdated` carries. */
export interface UserProfileFields {
  displayName?: string;
  avatarUrl?: string | null;
  username?: string;
}
