// Friends, friend requests, blocks and user search.
import type { FriendsOverview, UserSearchResult } from '../records';
import { call, callForNothing, path } from './http';

export const friendsApi = {
  getOverview: () => call<FriendsOverview>('GET', '/friends'),

  search: (q: string) => call<UserSearchResult[]>('GET', '/friends/search', { query: { q } }),

  sendRequest: (targetUserId: string) =>
    callForNothing('POST', '/friends/requests', { body: { targetUserId } }),

  acceptRequest: (friendshipId: string) =>
    callForNothing('POST', path`/friends/requests/${friendshipId}/accept`),

  rejectRequest: (friendshipId: string) =>
    callForNothing('POST', path`/friends/requests/${friendshipId}/reject`),

  cancelRequest: (friendshipId: string) =>
    callForNothing('DELETE', path`/friends/requests/${friendshipId}`),

  removeFriend: (userId: string) => callForNothing('DELETE', path`/friends/${userId}`),

  blockUser: (targetUserId: string) =>
    callForNothing('POST', '/friends/blocks', { body: { targetUserId } }),

  unblockUser: (userId: string) => callForNothing('DELETE', path`/friends/blocks/${userId}`),
};
