import { beforeEach, describe, expect, it } from 'vitest';
import type { User } from '../records';
import { useAuthStore } from './authStore';
import { useChannelMessageStore } from './channelMessageStore';
import { useChannelReadStateStore } from './channelReadStateStore';
import { useConversationStore } from './conversationStore';
import {
  aConversationMessage,
  aMember,
  aMessage,
  aNotification,
  aParticipant,
  aSummary,
} from './fixtures.testkit';
import { useFriendsStore } from './friendsStore';
import { useNotificationStore } from './notificationStore';
import { usePresencePreferenceStore } from './presencePreferenceStore';
import { propagateUserProfile } from './profilePropagation';
import { useRealtimeStore } from './realtimeStore';
import { useServerStore } from './serverStore';
import './sessionBinding';
import { useSettingsStore } from './settingsStore';
import { useVoiceStore } from './voiceStore';
import { useWorkspaceStore } from './workspaceStore';

const me: User = {
  id: 'me',
  username: 'ada',
  displayName: 'Ada',
  email: 'ada@example.com',
  avatarUrl: null,
  bannerUrl: null,
  aboutMe: null,
  pronouns: null,
  status: 'online',
  isPlatformAdmin: false,
  allowDirectMessagesFromNonFriends: true,
};

function fillStoresWith(userId: string) {
  useServerStore.getState().setMembers('s1', [aMember(userId)]);
  useServerStore
    .getState()
    .setMemberDirectoryPage('s1', { members: [aMember(userId)], nextCursor: null });
  useChannelMessageStore
    .getState()
    .setMessages('c1', [aMessage({ id: 'm1', authorId: userId })], false, 'm1');
  useConversationStore.getState().setConversationSummaries([
    aSummary({
      id: 'dm1',
      members: [
        {
          userId,
          username: 'old',
          displayName: 'Old',
          avatarUrl: null,
          status: 'online',
          isOwner: false,
        },
      ],
    }),
  ]);
  useConversationStore
    .getState()
    .setMessages('dm1', [aConversationMessage({ id: 'm2', authorId: userId })], false, 'm2');
  useFriendsStore.getState().applyOverview({
    friends: [
      {
        userId,
        username: 'old',
        displayName: 'Old',
        avatarUrl: null,
        status: 'online',
        directConversationId: 'dm1',
        friendsSince: '2026-01-01T00:00:00Z',
      },
    ],
    incomingRequests: [
      {
        friendshipId: 'f1',
        user: { userId, username: 'old', displayName: 'Old', avatarUrl: null, status: 'online' },
        createdAt: '2026-01-01T00:00:00Z',
      },
    ],
    outgoingRequests: [],
    blockedUsers: [],
    blockedByUsers: [],
  });
  useVoiceStore.getState().setActiveChannel('v1');
  useVoiceStore.getState().setParticipants([aParticipant(userId)]);
}

beforeEach(async () => {
  localStorage.clear();
  await useAuthStore.getState().logout();
  useNotificationStore.getState().reset();
});

describe('profile propagation', () => {
  it("carries another user's new profile into every store that shows them", () => {
    fillStoresWith('u2');
    propagateUserProfile({
      userId: 'u2',
      displayName: 'Mert',
      avatarUrl: 'm.png',
      username: 'mert',
    });

    expect(useServerStore.getState().members.s1![0]).toMatchObject({
      displayName: 'Mert',
      avatarUrl: 'm.png',
      username: 'mert',
    });
    expect(useServerStore.getState().memberDirectory.s1![0]!.displayName).toBe('Mert');
    expect(useChannelMessageStore.getState().messages.c1![0]).toMatchObject({
      authorDisplayName: 'Mert',
      authorAvatarUrl: 'm.png',
      authorUsername: 'mert',
    });
    expect(useConversationStore.getState().summaries.dm1!.members[0]).toMatchObject({
      displayName: 'Mert',
      username: 'mert',
    });
    expect(useConversationStore.getState().messages.dm1![0]!.authorDisplayName).toBe('Mert');
    expect(useFriendsStore.getState().friends[0]).toMatchObject({
      displayName: 'Mert',
      username: 'mert',
    });
    expect(useFriendsStore.getState().incomingRequests[0]!.user.avatarUrl).toBe('m.png');
    expect(useVoiceStore.getState().participants[0]).toMatchObject({
      displayName: 'Mert',
      avatarUrl: 'm.png',
    });
    expect(useVoiceStore.getState().channelParticipants.v1![0]!.displayName).toBe('Mert');
  });

  it('updates the signed-in user too, keeping the user name when none is given', async () => {
    await useAuthStore.getState().setAuth(me, 'access', 'refresh');
    fillStoresWith('me');
    propagateUserProfile({ userId: 'me', displayName: 'Ada L.', avatarUrl: 'a.png' });

    expect(useAuthStore.getState().user).toMatchObject({
      displayName: 'Ada L.',
      avatarUrl: 'a.png',
      username: 'ada',
    });
    expect(JSON.parse(localStorage.getItem('user')!)).toMatchObject({ displayName: 'Ada L.' });
    expect(useFriendsStore.getState().friends[0]).toMatchObject({
      displayName: 'Ada L.',
      username: 'old',
    });
  });

  it("leaves the signed-in user alone for someone else's change", async () => {
    await useAuthStore.getState().setAuth(me, 'access', 'refresh');
    propagateUserProfile({ userId: 'u2', displayName: 'Mert', avatarUrl: null });
    expect(useAuthStore.getState().user).toEqual(me);
  });
});

describe('sign-out', () => {
  it('resets every signed-in store, keeping the settings and the notification centre', async () => {
    await useAuthStore.getState().setAuth(me, 'access', 'refresh');
    fillStoresWith('u2');
    usePresencePreferenceStore.getState().setPreference('dnd');
    useRealtimeStore.getState().setStatus('connected');
    useServerStore.getState().setActiveServer('s1');
    useChannelReadStateStore.getState().incrementFromMessage('c1', 'm1', 't');
    useWorkspaceStore.getState().setActiveWorkspace('friends');
    useNotificationStore.getState().upsertNotification(aNotification({ id: 'n1' }));
    useSettingsStore.getState().setInputGain(120);

    await useAuthStore.getState().logout();

    expect(useAuthStore.getState()).toMatchObject({ user: null, isAuthenticated: false });
    expect(usePresencePreferenceStore.getState().preference).toBe('online');
    expect(localStorage.getItem('presencePreference')).toBeNull();
    expect(useRealtimeStore.getState().status).toBe('disconnected');
    expect(useServerStore.getState()).toMatchObject({ members: {}, activeServerId: null });
    expect(useChannelMessageStore.getState().messages).toEqual({});
    expect(useChannelReadStateStore.getState().counts).toEqual({});
    expect(useConversationStore.getState().summaries).toEqual({});
    expect(useFriendsStore.getState().friends).toEqual([]);
    expect(useVoiceStore.getState()).toMatchObject({ participants: [], channelParticipants: {} });
    expect(useWorkspaceStore.getState().activeWorkspace).toBe('server');

    expect(useNotificationStore.getState().unreadCount).toBe(1);
    expect(useSettingsStore.getState().inputGain).toBe(120);
  });
});
