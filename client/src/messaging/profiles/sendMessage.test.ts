import { beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../../core/api/conversationApi';
import type { Friend, ProfileSummary } from '../../core/records';
import { useConversationStore } from '../../core/stores/conversationStore';
import { aSummary } from '../../core/stores/fixtures.testkit';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useWorkspaceStore } from '../../core/stores/workspaceStore';
import { openConversationFromProfile } from './sendMessage';

function aProfile(fields: Partial<ProfileSummary> = {}): ProfileSummary {
  return {
    userId: 'u2',
    username: 'bo',
    displayName: 'Bo',
    avatarUrl: null,
    status: 'online',
    isCurrentUser: false,
    isBot: false,
    isFriend: false,
    friendsSince: null,
    directConversationId: null,
    mutualServers: [],
    mutualFriends: [],
    ...fields,
  };
}

function aFriend(directConversationId: string | null): Friend {
  return {
    userId: 'u2',
    username: 'bo',
    displayName: 'Bo',
    avatarUrl: null,
    status: 'online',
    directConversationId,
    friendsSince: '2026-01-01T00:00:00Z',
  };
}

const BO = {
  userId: 'u2',
  username: 'bo',
  displayName: 'Bo',
  avatarUrl: null,
  status: 'online' as const,
  isOwner: false,
};
const ME = { ...BO, userId: 'me', username: 'ada', displayName: 'Ada' };

interface Setup {
  profile: string | null;
  friend: string | null;
  loaded: 'direct' | 'group' | null;
}

beforeEach(() => {
  resetSignedInStores();
});

describe('send message from a profile', () => {
  it.each<[string, Setup, string]>([
    [
      'the profile’s own conversation first',
      { profile: 'dm-p', friend: 'dm-f', loaded: 'direct' },
      'dm-p',
    ],
    ['then the friend’s', { profile: null, friend: 'dm-f', loaded: 'direct' }, 'dm-f'],
    [
      'then a loaded direct conversation with them',
      { profile: null, friend: null, loaded: 'direct' },
      'dm-l',
    ],
  ])('opens %s', async (_case, setup, opened) => {
    if (setup.friend) useFriendsStore.setState({ friends: [aFriend(setup.friend)] });
    if (setup.loaded)
      useConversationStore
        .getState()
        .upsertConversationSummary(aSummary({ id: 'dm-l', type: setup.loaded, members: [ME, BO] }));
    const create = vi.spyOn(conversationApi, 'createDirectConversation');
    await openConversationFromProfile(aProfile({ directConversationId: setup.profile }));

    expect(create).not.toHaveBeenCalled();
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'friends',
      selectedConversationId: opened,
      selectedDirectContact: null,
    });
  });

  it('makes the conversation when none is known (a group with them does not count) and keeps it', async () => {
    useConversationStore
      .getState()
      .upsertConversationSummary(aSummary({ id: 'group', type: 'group', members: [ME, BO] }));
    const made = aSummary({ id: 'dm-new', members: [ME, BO] });
    const create = vi.spyOn(conversationApi, 'createDirectConversation').mockResolvedValue(made);
    await openConversationFromProfile(aProfile());

    expect(create).toHaveBeenCalledExactlyOnceWith('u2');
    expect(useConversationStore.getState().summaries['dm-new']).toEqual(made);
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('dm-new');
  });

  it('changes nothing when making it fails', async () => {
    vi.spyOn(conversationApi, 'createDirectConversation').mockRejectedValue(new Error('403'));
    await expect(openConversationFromProfile(aProfile())).rejects.toThrow('403');
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'server',
      selectedConversationId: null,
    });
  });
});
