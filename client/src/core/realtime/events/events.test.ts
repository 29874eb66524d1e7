// Hub events reaching the stores: the rules a handler adds to a plain store action.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../i18n';
import { forgetCachedTokens } from '../../session/storedSession';
import { useChannelMessageStore } from '../../stores/channelMessageStore';
import { useChannelReadStateStore } from '../../stores/channelReadStateStore';
import { aChannel, aMember, aMessage, aServer } from '../../stores/fixtures.testkit';
import { useFriendsStore } from '../../stores/friendsStore';
import { useNotificationStore } from '../../stores/notificationStore';
import { useServerStore } from '../../stores/serverStore';
import { useToastStore } from '../../stores/toastStore';
import { useVoiceStore } from '../../stores/voiceStore';
import {
  resetHubSession,
  sentJson,
  signedInUser,
  signInLocally,
  stubFetch,
} from '../fakeHubLink.testkit';
import type { FetchStub } from '../fakeHubLink.testkit';
import { bindRealtimeHooks, realtimeHooks } from '../voiceHooks';
import { dispatchHubEvent, hubEventHandlers } from './catalogue';

let fetchStub: FetchStub;

function requests(): string[] {
  return fetchStub.mock.calls.map(
    ([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}`,
  );
}

beforeEach(async () => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  resetHubSession();
  forgetCachedTokens();
  window.localStorage.clear();
  setLanguagePreference('en');
  for (const store of [
    useChannelMessageStore,
    useChannelReadStateStore,
    useFriendsStore,
    useNotificationStore,
    useServerStore,
  ])
    store.getState().reset();
  useVoiceStore.getState().resetAll();
  useToastStore.setState({ toasts: [] });
  fetchStub = stubFetch();
  await signInLocally(signedInUser);
});

afterEach(() => {
  setLanguagePreference('system');
});

describe('NewMessage', () => {
  it.each([
    ['by someone else in another channel', 'u2', 'c2', true, 1],
    ['by someone else on screen, scrolled up', 'u2', 'c1', false, 1],
    ['by someone else on screen at the bottom', 'u2', 'c1', true, 0],
    ['by the signed-in user anywhere else', 'me', 'c2', false, 0],
  ])('a message %s counts %i unread', (_case, authorId, viewportChannel, atBottom, unread) => {
    useChannelReadStateStore.getState().setViewportState(viewportChannel, atBottom);
    dispatchHubEvent('NewMessage', aMessage({ id: 'm1', channelId: 'c1', authorId }));
    expect(useChannelMessageStore.getState().messages.c1?.map((m) => m.id)).toEqual(['m1']);
    expect(useChannelReadStateStore.getState().counts.c1 ?? 0).toBe(unread);
  });

  it('gives a message without lists empty ones', () => {
    const bare: Record<string, unknown> = { ...aMessage({ id: 'm1' }) };
    delete bare.attachments;
    delete bare.reactions;
    dispatchHubEvent('NewMessage', bare);
    expect(useChannelMessageStore.getState().messages.c1?.[0]?.reactions).toEqual([]);
  });
});

describe('every handler', () => {
  it.each([null, 'text', 42, [], {}, { serverId: 7, userId: null, channelId: '' }])(
    'ignores the payload %j without throwing or changing the stores',
    async (payload) => {
      const before = [useChannelMessageStore, useServerStore, useFriendsStore, useVoiceStore].map(
        (store) => store.getState(),
      );
      for (const name of Object.keys(hubEventHandlers).filter(
        (event) => event !== 'PlatformAccessRevoked',
      ))
        dispatchHubEvent(name, payload);
      await vi.waitFor(() => undefined);
      const after = [useChannelMessageStore, useServerStore, useFriendsStore, useVoiceStore].map(
        (store) => store.getState(),
      );
      expect(after).toEqual(before);
      expect(useToastStore.getState().toasts).toEqual([]);
    },
  );
});

describe('ServerBanStateChanged', () => {
  it.each([
    ['another user, active', 'u2', true, true],
    ['the signed-in user, lifted', 'me', false, true],
    ['the signed-in user, active', 'me', true, false],
  ])('about %s keeps the server: %s', async (_case, userId, isActive, kept) => {
    const servers = useServerStore.getState();
    servers.setServers([aServer('s1')]);
    servers.setChannels('s1', [aChannel('c1', 'text')]);
    servers.setActiveServer('s1');
    dispatchHubEvent('ServerBanStateChanged', { serverId: 's1', userId, isActive });
    await vi.waitFor(() => {
      expect(useServerStore.getState().servers.length === 1).toBe(kept);
    });
    if (!kept) expect(useServerStore.getState().activeChannelId).toBeNull();
  });
});

describe('voice events', () => {
  it('lists a joined user under the user id when no name came, and in the room the user is in', () => {
    useVoiceStore.getState().setActiveChannel('v1');
    dispatchHubEvent('VoiceStateChanged', { action: 'joined', channelId: 'v1', userId: 'u7' });
    const listed = useVoiceStore.getState().channelParticipants.v1?.[0];
    expect(listed).toMatchObject({ userId: 'u7', displayName: 'u7', avatarUrl: null });
    expect(useVoiceStore.getState().participants.map((p) => p.userId)).toEqual(['u7']);

    dispatchHubEvent('VoiceStateChanged', { action: 'left', channelId: 'v1', userId: 'u7' });
    expect(useVoiceStore.getState().channelParticipants.v1).toEqual([]);
    expect(useVoiceStore.getState().participants).toEqual([]);
  });

  it('moves the voice session when asked, and says so when the move fails', async () => {
    const joinVoiceChannel = vi.fn(() => Promise.reject(new Error('no room')));
    const previous = realtimeHooks.joinVoiceChannel;
    bindRealtimeHooks({ joinVoiceChannel });
    useVoiceStore.getState().setActiveChannel('v1');
    dispatchHubEvent('VoiceChannelMoveRequested', { fromChannelId: 'v9', toChannelId: 'v2' });
    dispatchHubEvent('VoiceChannelMoveRequested', { fromChannelId: 'v1', toChannelId: 'v2' });
    await vi.waitFor(() => {
      expect(useToastStore.getState().toasts.map((t) => t.message)).toEqual([
        'The voice channel could not be changed.',
      ]);
    });
    expect(joinVoiceChannel).toHaveBeenCalledExactlyOnceWith('v2');
    bindRealtimeHooks({ joinVoiceChannel: previous });
  });

  it.each([
    [
      { actorDisplayName: '  Bob ', conversationName: ' Team ' },
      'Bob is inviting you to voice chat for Team',
    ],
    [{ actorDisplayName: '   ' }, 'Unknown is inviting you to voice chat for voice chat'],
  ])('invites to a call with %j', async (names, text) => {
    const refresh = vi.fn(() => Promise.resolve());
    const previous = realtimeHooks.refreshConversationVoiceParticipants;
    bindRealtimeHooks({ refreshConversationVoiceParticipants: refresh });
    dispatchHubEvent('ConversationVoicePingReceived', {
      conversationId: 'd1',
      actorUserId: 'u2',
      ...names,
    });
    dispatchHubEvent('ConversationVoicePingReceived', { conversationId: 'd1', actorUserId: 'me' });
    expect(useToastStore.getState().toasts.map((t) => [t.type, t.message])).toEqual([
      ['info', text],
    ]);
    await vi.waitFor(() => {
      expect(requests()).toEqual(['GET /api/conversations/d1']);
    });
    expect(refresh).toHaveBeenCalledExactlyOnceWith('d1');
    bindRealtimeHooks({ refreshConversationVoiceParticipants: previous });
  });
});

describe('NotificationCreated', () => {
  const wire = (fields: Record<string, unknown>) => ({
    id: 'n1',
    type: 'user_tagged',
    isRead: false,
    createdAt: '2026-01-01T10:00:00Z',
    actor: { userId: 'u2', displayName: 'Bob', avatarUrl: null },
    ...fields,
  });

  it('marks one for the channel on screen read at once, never listing it', async () => {
    useServerStore.getState().setActiveChannel('c1');
    dispatchHubEvent('NotificationCreated', wire({ channelId: 'c1' }));
    await vi.waitFor(() => {
      expect(requests()).toEqual(['POST /api/notifications/read']);
    });
    expect(sentJson(fetchStub.mock.calls[0]?.[1])).toEqual({
      notificationIds: ['n1'],
    });
    expect(useNotificationStore.getState().notifications).toEqual([]);
  });

  it.each([
    ['caused by the signed-in user', wire({ actor: { userId: 'me' } }), [], []],
    ['tagging elsewhere', wire({ channelId: 'c9' }), ['n1'], []],
    ['a friend request', wire({ type: 'friend_request_received' }), ['n1'], ['GET /api/friends']],
  ])('one %s', async (_case, payload, listed, sent) => {
    const offer = vi.fn();
    const previous = realtimeHooks.offerDesktopNotification;
    bindRealtimeHooks({ offerDesktopNotification: offer });
    useServerStore.getState().setActiveChannel('c1');
    dispatchHubEvent('NotificationCreated', payload);
    await vi.waitFor(() => {
      expect(requests()).toEqual(sent);
    });
    expect(useNotificationStore.getState().notifications.map((n) => n.id)).toEqual(listed);
    expect(offer).toHaveBeenCalledTimes(listed.length);
    bindRealtimeHooks({ offerDesktopNotification: previous });
  });
});

describe('moderation of the signed-in user', () => {
  it('patches only the own member entry', () => {
    const servers = useServerStore.getState();
    servers.setMembers('s1', [aMember('me'), aMember('u2')]);
    dispatchHubEvent('ServerTextMuteStateChanged', { serverId: 's1', isTextMuted: true });
    dispatchHubEvent('ServerMuteStateChanged', { serverId: 's1', isMuted: true });
    const flags = useServerStore
      .getState()
      .members.s1?.map((m) => [m.userId, m.isMuted, m.isTextMuted]);
    expect(flags).toEqual([
      ['me', true, true],
      ['u2', false, false],
    ]);
  });
});
