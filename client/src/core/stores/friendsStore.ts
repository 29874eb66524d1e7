// The friends overview (friends, requests, blocks) and the user search of the friends panel.
import { create } from 'zustand';
import type {
  BlockedUser,
  Friend,
  FriendRequest,
  FriendsOverview,
  Presence,
  UserProfileFields,
  UserSearchResult,
} from '../records';
import { mapItems, mergeGiven } from './keyedMaps';

export interface FriendsState extends FriendsOverview {
  overviewLoaded: boolean;
  overviewLoading: boolean;
  searchQuery: string;
  searchResults: UserSearchResult[];
  searchLoading: boolean;

  applyOverview: (overview: FriendsOverview) => void;
  setOverviewLoading: (loading: boolean) => void;
  updateFriendStatus: (userId: string, status: Presence) => void;
  removeFriend: (userId: string) => void;
  updateUserProfile: (userId: string, fields: UserProfileFields) => void;
  setSearchQuery: (query: string) => void;
  setSearchResults: (results: UserSearchResult[]) => void;
  setSearchLoading: (loading: boolean) => void;
  reset: () => void;
}

type FriendsData = Pick<
  FriendsState,
  | keyof FriendsOverview
  | 'overviewLoaded'
  | 'overviewLoading'
  | 'searchQuery'
  | 'searchResults'
  | 'searchLoading'
>;

const initialState = (): FriendsData => ({
  friends: [],
  incomingRequests: [],
  outgoingRequests: [],
  blockedUsers: [],
  blockedByUsers: [],
  overviewLoaded: false,
  overviewLoading: false,
  searchQuery: '',
  searchResults: [],
  searchLoading: false,
});

/** Patches the profile fields of one user's entries in a list of records with a `userId`. */
function patchUser<T extends { userId: string; displayName: string; username: string }>(
  list: T[],
  userId: string,
  fields: UserProfileFields,
): T[] {
  return mapItems(list, (entry) =>
    entry.userId === userId ? mergeGiven(entry, fields as Partial<T>) : entry,
  );
}

function patchRequests(
  list: FriendRequest[],
  userId: string,
  fields: UserProfileFields,
): FriendRequest[] {
  return mapItems(list, (request) => {
    if (request.user.userId !== userId) return request;
    const user = mergeGiven(request.user, fields);
    return user === request.user ? request : { ...request, user };
  });
}

export const useFriendsStore = create<FriendsState>()((set, get) => ({
  ...initialState(),

  applyOverview: (overview) => {
    set({
      friends: overview.friends,
      incomingRequests: overview.incomingRequests,
      outgoingRequests: overview.outgoingRequests,
      blockedUsers: overview.blockedUsers,
      blockedByUsers: overview.blockedByUsers,
      overviewLoaded: true,
      overviewLoading: false,
    });
  },

  setOverviewLoading: (overviewLoading) => {
    set({ overviewLoading });
  },

  updateFriendStatus: (userId, status) => {
    const { friends } = get();
    const next = mapItems(friends, (friend: Friend) =>
      friend.userId === userId && friend.status !== status ? { ...friend, status } : friend,
    );
    if (next !== friends) set({ friends: next });
  },

  removeFriend: (userId) => {
    const { friends } = get();
    if (friends.some((friend) => friend.userId === userId))
      set({ friends: friends.filter((friend) => friend.userId !== userId) });
  },

  updateUserProfile: (userId, fields) => {
    const state = get();
    const profile: UserProfileFields = {
      displayName: fields.displayName,
      avatarUrl: fields.avatarUrl,
      username: fields.username,
    };
    set({
      friends: patchUser<Friend>(state.friends, userId, profile),
      incomingRequests: patchRequests(state.incomingRequests, userId, profile),
      outgoingRequests: patchRequests(state.outgoingRequests, userId, profile),
      blockedUsers: patchUser<BlockedUser>(state.blockedUsers, userId, profile),
      blockedByUsers: patchUser<BlockedUser>(state.blockedByUsers, userId, profile),
      searchResults: patchUser<UserSearchResult>(state.searchResults, userId, profile),
    });
  },

  setSearchQuery: (searchQuery) => {
    set({ searchQuery });
  },

  setSearchResults: (searchResults) => {
    set({ searchResults });
  },

  setSearchLoading: (searchLoading) => {
    set({ searchLoading });
  },

  reset: () => {
    set(initialState());
  },
}));
