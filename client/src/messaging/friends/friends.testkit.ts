// Records of the social graph for the friends tests: every field filled, overridable where a test cares.
import type {
  BlockedUser,
  Friend,
  FriendRequest,
  FriendsOverview,
  UserSearchResult,
} from '../../core/records';

export function aFriend(userId: string, fields: Partial<Friend> = {}): Friend {
  return {
    userId,
    username: userId,
    displayName: `Name ${userId}`,
    avatarUrl: null,
    status: 'online',
    directConversationId: null,
    friendsSince: '2026-01-01T00:00:00Z',
    ...fields,
  };
}

export function aRequest(friendshipId: string, userId: string): FriendRequest {
  return {
    friendshipId,
    user: {
      userId,
      username: userId,
      displayName: `Name ${userId}`,
      avatarUrl: null,
      status: 'online',
    },
    createdAt: '2026-03-04T09:05:00Z',
  };
}

export function aBlockedUser(userId: string): BlockedUser {
  return {
    userId,
    username: userId,
    displayName: `Name ${userId}`,
    avatarUrl: null,
    blockedAt: '2026-02-01T10:00:00Z',
  };
}

export function aSearchResult(
  userId: string,
  fields: Partial<UserSearchResult> = {},
): UserSearchResult {
  return {
    userId,
    username: userId,
    displayName: `Name ${userId}`,
    avatarUrl: null,
    status: 'online',
    friendshipId: null,
    relationshipState: 'none',
    ...fields,
  };
}

export function anOverview(fields: Partial<FriendsOverview> = {}): FriendsOverview {
  return {
    friends: [],
    incomingRequests: [],
    outgoingRequests: [],
    blockedUsers: [],
    blockedByUsers: [],
    ...fields,
  };
}
