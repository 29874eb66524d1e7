import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { friendsApi } from '../../core/api/friendsApi';
import { setLanguagePreference } from '../../core/i18n';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { useToastStore } from '../../core/stores/toastStore';
import { useWorkspaceStore } from '../../core/stores/workspaceStore';
import { apiFailure } from '../../core/testing/apiFailure.testkit';
import {
  acceptFriendRequest,
  blockUser,
  memberBlockTexts,
  memberUnblockTexts,
  rejectFriendRequest,
  removeFriend,
  sendFriendRequest,
  unblockUser,
  withdrawFriendRequest,
} from './friendActions';
import { aFriend, aSearchResult, anOverview } from './friends.testkit';
import { changeSearchText } from './userSearch';

type Request = 'sendRequest' | 'acceptRequest' | 'rejectRequest' | 'cancelRequest' | 'removeFriend';
type BlockRequest = 'blockUser' | 'unblockUser';

const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => [type, message]);

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  // The panel has searched for "ana" before the action.
  useFriendsStore.getState().setSearchQuery('ana');
  useFriendsStore.getState().setSearchResults([aSearchResult('ana')]);
});

afterEach(() => {
  changeSearchText('');
});

describe('friend actions', () => {
  const actions: {
    name: string;
    request: Request | BlockRequest;
    run: () => Promise<boolean>;
    toast: [string, string];
    failure: string;
    rerunsSearch: boolean;
  }[] = [
    {
      name: 'send request',
      request: 'sendRequest',
      run: () => sendFriendRequest('ana'),
      toast: ['success', 'Friend request sent'],
      failure: 'The friend request could not be sent.',
      rerunsSearch: true,
    },
    {
      name: 'accept',
      request: 'acceptRequest',
      run: () => acceptFriendRequest('f1', 'ana'),
      toast: ['success', 'Friend request accepted'],
      failure: 'The friend request could not be accepted.',
      rerunsSearch: true,
    },
    {
      name: 'reject',
      request: 'rejectRequest',
      run: () => rejectFriendRequest('f1'),
      toast: ['info', 'Friend request declined'],
      failure: 'The friend request could not be declined.',
      rerunsSearch: true,
    },
    {
      name: 'withdraw',
      request: 'cancelRequest',
      run: () => withdrawFriendRequest('f1'),
      toast: ['info', 'Friend request withdrawn'],
      failure: 'The friend request could not be withdrawn.',
      rerunsSearch: true,
    },
    {
      name: 'remove friend',
      request: 'removeFriend',
      run: () => removeFriend('ana'),
      toast: ['info', 'Friend removed'],
      failure: 'The friend could not be removed.',
      rerunsSearch: false,
    },
    {
      name: 'block from the member list',
      request: 'blockUser',
      run: () => blockUser('ana', memberBlockTexts('Ana')),
      toast: ['success', 'Ana blocked'],
      failure: 'The user could not be blocked.',
      rerunsSearch: false,
    },
    {
      name: 'unblock from the member list',
      request: 'unblockUser',
      run: () => unblockUser('ana', memberUnblockTexts('Ana')),
      toast: ['success', 'Ana unblocked'],
      failure: 'The block could not be removed.',
      rerunsSearch: false,
    },
  ];

  it.each(actions)(
    '$name: toast, overview reload and search re-run after success',
    async ({ request, run, toast, rerunsSearch }) => {
      vi.spyOn(friendsApi, request).mockResolvedValue(undefined);
      const overview = anOverview({ friends: [aFriend('zed')] });
      const getOverview = vi.spyOn(friendsApi, 'getOverview').mockResolvedValue(overview);
      const search = vi
        .spyOn(friendsApi, 'search')
        .mockResolvedValue([aSearchResult('ana', { relationshipState: 'friends' })]);

      await expect(run()).resolves.toBe(true);

      expect(toasts()).toEqual([toast]);
      expect(getOverview).toHaveBeenCalledOnce();
      expect(useFriendsStore.getState().friends).toEqual(overview.friends);
      expect(search.mock.calls).toEqual(rerunsSearch ? [['ana']] : []);
    },
  );

  it.each(actions)(
    '$name: error toast with its fallback, and nothing reloaded',
    async ({ request, run, failure }) => {
      vi.spyOn(friendsApi, request).mockRejectedValue(apiFailure(500, {}));
      const getOverview = vi.spyOn(friendsApi, 'getOverview');
      const search = vi.spyOn(friendsApi, 'search');
      useFriendsStore.getState().applyOverview(anOverview({ friends: [aFriend('ana')] }));

      await expect(run()).resolves.toBe(false);

      expect(toasts()).toEqual([['error', failure]]);
      expect(getOverview).not.toHaveBeenCalled();
      expect(search).not.toHaveBeenCalled();
      expect(useFriendsStore.getState().friends.map((friend) => friend.userId)).toEqual(['ana']);
    },
  );
});

describe('accepting a request', () => {
  beforeEach(() => {
    vi.spyOn(friendsApi, 'acceptRequest').mockResolvedValue(undefined);
    vi.spyOn(friendsApi, 'search').mockResolvedValue([]);
  });

  it('opens the direct message with the new friend once the reloaded list has them', async () => {
    vi.spyOn(friendsApi, 'getOverview').mockResolvedValue(
      anOverview({ friends: [aFriend('ana', { directConversationId: 'dm-ana' })] }),
    );
    await acceptFriendRequest('f1', 'ana');
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'friends',
      selectedConversationId: 'dm-ana',
    });
  });

  it('selects a friend without a conversation yet as the draft contact', async () => {
    vi.spyOn(friendsApi, 'getOverview').mockResolvedValue(
      anOverview({ friends: [aFriend('ana')] }),
    );
    await acceptFriendRequest('f1', 'ana');
    expect(useWorkspaceStore.getState().selectedDirectContact).toMatchObject({
      userId: 'ana',
      isFriend: true,
    });
  });

  it('opens nothing when the reloaded overview does not list the friend', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(friendsApi, 'getOverview').mockRejectedValue(new Error('503'));
    await acceptFriendRequest('f1', 'ana');
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'server',
      selectedConversationId: null,
      selectedDirectContact: null,
    });
  });
});
