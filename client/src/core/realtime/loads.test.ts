// The loads around the hub with fake API answers: the server bundle, the structure refresh's
// active-channel correction, the presence choice, and the first workspace data step.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../api/conversationApi';
import { friendsApi } from '../api/friendsApi';
import { notificationApi } from '../api/notificationApi';
import { serverApi } from '../api/serverApi';
import { userApi } from '../api/userApi';
import { setLanguagePreference } from '../i18n';
import { forgetCachedTokens } from '../session/storedSession';
import { useAuthStore } from '../stores/authStore';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { useConversationStore } from '../stores/conversationStore';
import { aChannel, aMember, aServer, aSummary } from '../stores/fixtures.testkit';
import { useFriendsStore } from '../stores/friendsStore';
import { useNotificationStore } from '../stores/notificationStore';
import { usePresencePreferenceStore } from '../stores/presencePreferenceStore';
import { useRealtimeStore } from '../stores/realtimeStore';
import { loadServerBundle, refreshServerStructure } from '../stores/serverBundleLoad';
import { useServerStore } from '../stores/serverStore';
import { setPresence } from '../stores/setPresence';
import { useToastStore } from '../stores/toastStore';
import { useVoiceStore } from '../stores/voiceStore';
import {
  resetHubSession,
  signedInUser,
  signInLocally,
  stubFetch,
  useFakeHubLinks,
} from './fakeHubLink.testkit';
import { loadWorkspaceData } from './workspaceLoad';

function answerBundle(
  serverId: string,
  channels = [aChannel('t1', 'text'), aChannel('v1', 'voice')],
) {
  vi.spyOn(serverApi, 'getServer').mockResolvedValue(aServer(serverId, { name: 'Fresh' }));
  vi.spyOn(serverApi, 'getChannelCategories').mockResolvedValue([]);
  vi.spyOn(serverApi, 'getChannels').mockResolvedValue(channels);
  vi.spyOn(serverApi, 'getMembers').mockResolvedValue([aMember('me')]);
  vi.spyOn(serverApi, 'getMemberDirectoryPage').mockResolvedValue({
    members: [aMember('me')],
    nextCursor: 'next',
  });
  vi.spyOn(serverApi, 'getChannelReadStates').mockResolvedValue([]);
  vi.spyOn(serverApi, 'getRoles').mockResolvedValue([]);
  vi.spyOn(serverApi, 'getCommands').mockResolvedValue([]);
  vi.spyOn(serverApi, 'getVoiceState').mockResolvedValue([
    { channelId: 'v1', participants: [{ userId: 'u2', displayName: 'Bob', avatarUrl: null }] },
  ]);
}

let fake: ReturnType<typeof useFakeHubLinks>;

beforeEach(async () => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  resetHubSession();
  forgetCachedTokens();
  window.localStorage.clear();
  setLanguagePreference('en');
  useServerStore.getState().reset();
  useRealtimeStore.getState().reset();
  useChannelReadStateStore.getState().reset();
  useFriendsStore.getState().reset();
  useNotificationStore.getState().reset();
  useConversationStore.getState().reset();
  useVoiceStore.getState().resetAll();
  useToastStore.setState({ toasts: [] });
  stubFetch();
  fake = useFakeHubLinks();
  await signInLocally(signedInUser);
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
});

afterEach(() => {
  fake.restore();
  setLanguagePreference('system');
});

describe('server bundle load', () => {
  it('applies every part and answers the channels', async () => {
    useServerStore.getState().setServers([aServer('s1')]);
    answerBundle('s1');
    const channels = await loadServerBundle('s1');
    const state = useServerStore.getState();
    expect(channels.map((c) => c.id)).toEqual(['t1', 'v1']);
    expect(state.servers[0]?.name).toBe('Fresh');
    expect(state.memberDirectoryState.s1).toEqual({ nextCursor: 'next', loading: false });
    expect(useVoiceStore.getState().channelParticipants.v1?.[0]).toMatchObject({
      userId: 'u2',
      isSpeaking: false,
    });
  });

  it('changes nothing when one part fails', async () => {
    useServerStore.getState().setServers([aServer('s1')]);
    answerBundle('s1');
    vi.spyOn(serverApi, 'getRoles').mockRejectedValue(new Error('503'));
    await expect(loadServerBundle('s1')).rejects.toThrow('503');
    expect(useServerStore.getState().servers[0]?.name).toBe('Server s1');
    expect(useServerStore.getState().channels.s1).toBeUndefined();
  });

  it.each([
    ['the active server keeps a channel that still exists', 's1', 't2', 't2'],
    ['the active server drops a channel that is gone', 's1', 'gone', 't1'],
    ['another server leaves the active channel alone', 's2', 'gone', 'gone'],
  ])('a structure refresh of %s', async (_case, refreshed, active, expected) => {
    const servers = useServerStore.getState();
    servers.setServers([aServer('s1'), aServer('s2')]);
    servers.setActiveServer('s1');
    servers.setActiveChannel(active);
    servers.setActiveTextChannel(active);
    answerBundle(refreshed, [aChannel('t1', 'text'), aChannel('t2', 'text')]);
    await refreshServerStructure(refreshed);
    expect(useServerStore.getState().activeChannelId).toBe(expected);
    expect(useServerStore.getState().activeTextChannelId).toBe(expected);
  });
});

describe('setPresence', () => {
  it.each([
    ['connected', 'dnd'],
    ['disconnected', 'offline'],
  ] as const)('while %s stores the choice and shows and sends %s', async (status, sent) => {
    useRealtimeStore.getState().setStatus(status);
    useServerStore.getState().setMembers('s1', [aMember('me')]);
    const update = vi.spyOn(userApi, 'updateMe').mockResolvedValue(signedInUser);
    await setPresence('dnd');
    expect(usePresencePreferenceStore.getState().preference).toBe('dnd');
    expect(update).toHaveBeenCalledExactlyOnceWith({ status: sent });
    expect(useAuthStore.getState().user?.status).toBe(sent);
    expect(useServerStore.getState().members.s1?.[0]?.status).toBe(sent);
  });

  it('keeps the local choice when the service refuses it, with one error toast', async () => {
    useRealtimeStore.getState().setStatus('connected');
    vi.spyOn(userApi, 'updateMe').mockRejectedValue(new Error('refused'));
    await setPresence('idle');
    expect(usePresencePreferenceStore.getState().preference).toBe('idle');
    expect(useToastStore.getState().toasts.map((t) => [t.type, t.message])).toEqual([
      ['error', 'Status could not be updated.'],
    ]);
  });
});

describe('first workspace load', () => {
  it('falls back to empty values for everything but the server list, then starts the hub', async () => {
    useFriendsStore.getState().applyOverview({
      friends: [{ userId: 'old' } as never],
      incomingRequests: [],
      outgoingRequests: [],
      blockedUsers: [],
      blockedByUsers: [],
    });
    vi.spyOn(serverApi, 'getAll').mockResolvedValue([aServer('s1')]);
    vi.spyOn(notificationApi, 'getCenter').mockRejectedValue(new Error('down'));
    vi.spyOn(friendsApi, 'getOverview').mockRejectedValue(new Error('down'));
    vi.spyOn(conversationApi, 'getAll').mockResolvedValue([
      aSummary({ id: 'd1' }),
      aSummary({ id: 'd2' }),
    ]);
    vi.spyOn(conversationApi, 'getVoiceParticipants').mockImplementation((id) =>
      id === 'd1'
        ? Promise.resolve([{ userId: 'u2', displayName: 'Bob', avatarUrl: null }])
        : Promise.reject(new Error('gone')),
    );

    const data = await loadWorkspaceData();
    expect(data.servers.map((s) => s.id)).toEqual(['s1']);
    expect(useServerStore.getState().servers.map((s) => s.id)).toEqual(['s1']);
    expect(useNotificationStore.getState()).toMatchObject({ hydrated: true, unreadCount: 0 });
    expect(useFriendsStore.getState()).toMatchObject({ friends: [], overviewLoaded: true });
    expect(Object.keys(useConversationStore.getState().summaries).sort()).toEqual(['d1', 'd2']);
    expect(useVoiceStore.getState().conversationParticipants.d1?.map((p) => p.userId)).toEqual([
      'u2',
    ]);
    expect(useVoiceStore.getState().conversationParticipants.d2).toBeUndefined();
    expect(useRealtimeStore.getState().status).toBe('connected');
  });

  it('ends at a failed server list without starting the hub', async () => {
    vi.spyOn(serverApi, 'getAll').mockRejectedValue(new Error('down'));
    vi.spyOn(notificationApi, 'getCenter').mockResolvedValue({
      notifications: [],
      channelTagCounts: {},
      unreadCount: 0,
    });
    vi.spyOn(friendsApi, 'getOverview').mockRejectedValue(new Error('down'));
    vi.spyOn(conversationApi, 'getAll').mockResolvedValue([]);
    await expect(loadWorkspaceData()).rejects.toThrow('down');
    expect(fake.links).toHaveLength(0);
    expect(useRealtimeStore.getState().status).toBe('disconnected');
  });
});
