// The voice session against a fake media room and a fake service answering at the HTTP client.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '../../core/api/client';
import { setLanguagePreference } from '../../core/i18n';
import { dispatchHubEvent } from '../../core/realtime/events/catalogue';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { writeStoredUser } from '../../core/session/storedSession';
import { apiFailure, networkFailure } from '../../core/testing/apiFailure.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { aChannel, aMember, aServer } from '../../core/stores/fixtures.testkit';
import { useServerStore } from '../../core/stores/serverStore';
import { useSettingsStore } from '../../core/stores/settingsStore';
import { useToastStore } from '../../core/stores/toastStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { FakeRemote, fakeMedia, lastRoom, resetFakeMedia } from '../media/fakeMedia.testkit';
import { voiceEngine } from '../voiceEngine';
import { addPendingLeave, readPendingLeaves } from './pendingLeaves';
import { readResumeRecord } from './resumeRecord';
import '../voiceBinding';

vi.mock('../media/livekitMedia', () => import('../media/fakeMedia.testkit'));
const sounds = vi.hoisted(() => ({ playRoomSound: vi.fn(), preloadRoomSounds: vi.fn() }));
vi.mock('../roomSounds', () => sounds);

const ADMISSION = {
  token: 'room-token',
  url: 'wss://media.test',
  participants: [{ userId: 'u2', displayName: 'Bob', avatarUrl: null }],
};

/** The service as the HTTP client sees it: answers by "METHOD path", a log of what was asked. */
const service = {
  calls: [] as string[],
  answers: new Map<string, () => Promise<unknown>>(),
};

const voice = () => useVoiceStore.getState();
const toasts = () => useToastStore.getState().toasts.map((toast) => [toast.type, toast.message]);
const playedSounds = () => sounds.playRoomSound.mock.calls.map(([sound]) => sound as string);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  setLanguagePreference('en');
  window.localStorage.clear();
  window.sessionStorage.clear();
  resetFakeMedia();
  sounds.playRoomSound.mockClear();
  service.calls = [];
  service.answers = new Map([
    ['POST /channels/v1/voice/join', () => Promise.resolve(ADMISSION)],
    ['POST /channels/v2/voice/join', () => Promise.resolve(ADMISSION)],
    ['POST /conversations/d1/voice/join', () => Promise.resolve(ADMISSION)],
  ]);
  vi.spyOn(apiClient, 'request').mockImplementation((config) => {
    const key = `${config.method ?? 'GET'} ${config.url ?? ''}`;
    service.calls.push(key);
    const answer = service.answers.get(key) ?? (() => Promise.resolve({}));
    return answer().then((data) => ({ data }));
  });
  writeStoredUser(signedInUser);
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useServerStore.getState().reset();
  useServerStore.getState().setServers([aServer('s1')]);
  useServerStore.getState().setChannels('s1', [aChannel('v1', 'voice'), aChannel('v2', 'voice')]);
  useServerStore.getState().setMembers('s1', [aMember('me')]);
  voice().resetAll();
  useToastStore.setState({ toasts: [] });
});

afterEach(async () => {
  await voiceEngine.leaveActiveVoiceSession();
  await vi.runOnlyPendingTimersAsync();
  vi.useRealTimers();
  setLanguagePreference('system');
});

describe('joining', () => {
  it.each([
    [
      'a voice channel',
      () => voiceEngine.joinVoiceChannel('v1'),
      'POST /channels/v1/voice/join',
      { activeScope: 'channel', activeChannelId: 'v1', canShareScreen: true },
      { scope: 'channel', roomId: 'v1', serverId: 's1' },
    ],
    [
      'a conversation call',
      () => voiceEngine.joinConversationVoice('d1'),
      'POST /conversations/d1/voice/join',
      { activeScope: 'conversation', activeConversationId: 'd1', canShareScreen: false },
      { scope: 'conversation', roomId: 'd1', serverId: null },
    ],
  ])(
    '%s: admitted, connected, speaking and resumable',
    async (_case, join, request, place, record) => {
      await join();

      const room = lastRoom();
      expect(service.calls).toEqual([request]);
      expect(room.connectedWith).toEqual({ url: 'wss://media.test', token: 'room-token' });
      expect(voice()).toMatchObject({
        ...place,
        room,
        canPublishMicrophone: true,
        isMuted: false,
        connecting: false,
      });
      expect(
        voice().participants.map((entry) => [entry.userId, entry.displayName, entry.isMuted]),
      ).toEqual([
        ['u2', 'Bob', false],
        ['me', 'Me', false],
      ]);
      expect(room.localParticipant.isMicrophoneEnabled).toBe(true);
      expect(readResumeRecord()).toEqual(record);
      expect(playedSounds()).toEqual(['join']);
    },
  );

  it('does nothing for the room the user is already in', async () => {
    await voiceEngine.joinVoiceChannel('v1');
    await voiceEngine.joinVoiceChannel('v1');
    expect(service.calls).toEqual(['POST /channels/v1/voice/join']);
    expect(fakeMedia.rooms).toHaveLength(1);
    expect(playedSounds()).toEqual(['join']);
  });

  it('leaves the old room silently before joining another, even when asked twice at once', async () => {
    await voiceEngine.joinVoiceChannel('v1');
    await Promise.all([voiceEngine.joinVoiceChannel('v2'), voiceEngine.joinVoiceChannel('v2')]);

    expect(service.calls).toEqual([
      'POST /channels/v1/voice/join',
      'POST /channels/v1/voice/leave',
      'POST /channels/v2/voice/join',
    ]);
    expect(fakeMedia.rooms.map((room) => room.disconnected)).toEqual([true, false]);
    expect(voice()).toMatchObject({ activeChannelId: 'v2', room: lastRoom() });
    expect(playedSounds()).toEqual(['join', 'join']);
  });

  it.each([
    [
      'the service refuses the join',
      () => {
        service.answers.set('POST /channels/v1/voice/join', () =>
          Promise.reject(apiFailure(403, { code: 'voice.channel_not_found' })),
        );
      },
      0,
    ],
    [
      'the media connection fails',
      () => {
        fakeMedia.connectFailure = new Error('no media server');
      },
      1,
    ],
  ])(
    'when %s, everything is undone and the leave waits when it cannot be sent',
    async (_case, fail, rooms) => {
      fail();
      service.answers.set('POST /channels/v1/voice/leave', () => Promise.reject(networkFailure()));

      await voiceEngine.joinVoiceChannel('v1');

      expect(service.calls).toEqual([
        'POST /channels/v1/voice/join',
        'POST /channels/v1/voice/leave',
      ]);
      expect(toasts()).toEqual([['error', 'The voice channel could not be joined.']]);
      expect(voice()).toMatchObject({ activeScope: null, room: null, connecting: false });
      expect(fakeMedia.rooms).toHaveLength(rooms);
      expect(fakeMedia.rooms.every((room) => room.disconnected)).toBe(true);
      expect(readResumeRecord()).toBeNull();
      expect(readPendingLeaves()).toEqual([{ scope: 'channel', roomId: 'v1' }]);
      expect(playedSounds()).toEqual([]);
    },
  );

  it('stays listening without the right to speak, and the mute toggle says why', async () => {
    service.answers.set('POST /channels/v1/voice/join', () =>
      Promise.resolve({ ...ADMISSION, canPublishMicrophone: false }),
    );
    await voiceEngine.joinVoiceChannel('v1');
    await voiceEngine.toggleMute();

    expect(fakeMedia.microphoneOpenings).toBe(0);
    expect(voice()).toMatchObject({
      activeChannelId: 'v1',
      isMuted: true,
      manualMutePreference: false,
    });
    expect(voice().participants.find((entry) => entry.userId === 'me')?.isMuted).toBe(true);
    expect(toasts()).toEqual([
      [
        'info',
        'You joined the voice channel. You do not have permission to speak in this channel.',
      ],
      [
        'info',
        'You do not have permission to speak in this channel. You can remain in listen-only mode.',
      ],
    ]);
  });

  it('stays listening when the microphone cannot be opened after a second try', async () => {
    fakeMedia.microphoneFailure = new Error('NotAllowedError');
    const joining = voiceEngine.joinVoiceChannel('v1');
    await vi.advanceTimersByTimeAsync(200);
    await joining;

    expect(fakeMedia.microphoneOpenings).toBe(2);
    expect(voice()).toMatchObject({ activeChannelId: 'v1', isMuted: true });
    expect(lastRoom().localParticipant.published).toBeNull();
    expect(toasts()).toEqual([
      [
        'info',
        'You joined the voice channel, but the microphone could not be enabled. On Windows, check desktop app microphone access in system privacy settings.',
      ],
    ]);
  });
});

describe('leaving', () => {
  it('tells the service, plays the leave sound and forgets the room', async () => {
    await voiceEngine.joinVoiceChannel('v1');
    await voiceEngine.leaveActiveVoiceSession();

    expect(service.calls).toEqual([
      'POST /channels/v1/voice/join',
      'POST /channels/v1/voice/leave',
    ]);
    expect(lastRoom().disconnected).toBe(true);
    expect(voice()).toMatchObject({ activeScope: null, room: null, participants: [] });
    expect(readResumeRecord()).toBeNull();
    expect(playedSounds()).toEqual(['join', 'leave']);
  });

  it('sends a leave that failed once the platform is back online; a 404 settles it too', async () => {
    await voiceEngine.joinVoiceChannel('v1');
    const online = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    service.answers.set('POST /channels/v1/voice/leave', () => Promise.reject(networkFailure()));
    await voiceEngine.leaveActiveVoiceSession();
    expect(voice().activeScope).toBeNull();
    expect(readPendingLeaves()).toEqual([{ scope: 'channel', roomId: 'v1' }]);

    online.mockReturnValue(true);
    service.answers.set('POST /channels/v1/voice/leave', () => Promise.reject(apiFailure(404, {})));
    window.dispatchEvent(new Event('online'));
    await vi.waitFor(() => {
      expect(readPendingLeaves()).toEqual([]);
    });
    expect(service.calls.filter((call) => call.endsWith('/leave'))).toHaveLength(2);
  });

  it('a join of a room whose leave is still queued drops that leave, so it cannot end the new seat', async () => {
    addPendingLeave({ scope: 'channel', roomId: 'v1' });
    addPendingLeave({ scope: 'channel', roomId: 'v9' });
    await voiceEngine.joinVoiceChannel('v1');
    expect(readPendingLeaves()).toEqual([{ scope: 'channel', roomId: 'v9' }]);
    expect(service.calls).not.toContain('POST /channels/v1/voice/leave');
  });

  it('after the room ends by itself, keeps the resume record and sends no leave', async () => {
    await voiceEngine.joinVoiceChannel('v1');
    lastRoom().drop();

    expect(voice()).toMatchObject({ activeScope: null, room: null, participants: [] });
    expect(readResumeRecord()).toEqual({ scope: 'channel', roomId: 'v1', serverId: 's1' });
    await voiceEngine.leaveActiveVoiceSession();
    expect(service.calls).toEqual(['POST /channels/v1/voice/join']);
  });
});

describe('people in the room', () => {
  it('lists someone the hub reported once the room reports them too, and lets them go', async () => {
    await voiceEngine.joinVoiceChannel('v1');
    const cyJoined = { action: 'joined', channelId: 'v1', userId: 'u3', displayName: 'Cy' };
    dispatchHubEvent('VoiceStateChanged', cyJoined);
    const cy = new FakeRemote('u3', 'Cy');
    cy.isMicrophoneEnabled = false;
    lastRoom().arrive(cy);
    dispatchHubEvent('VoiceStateChanged', cyJoined);

    const listed = () => voice().participants.map((entry) => entry.userId);
    expect(listed()).toEqual(['u2', 'me', 'u3']);
    expect(voice().participants.at(-1)?.isMuted).toBe(true);
    expect(voice().channelParticipants.v1?.map((entry) => entry.userId)).toEqual(listed());
    expect(cy.audible).toBe(true);

    lastRoom().depart('u3');
    expect(listed()).toEqual(['u2', 'me']);
    expect(cy.audible).toBe(false);
    expect(playedSounds()).toEqual(['join', 'join', 'leave']);
  });

  it('plays a member muted only for this user at volume 0, and volume changes at once', async () => {
    const settings = useSettingsStore.getState();
    settings.setMemberLocallyMuted('s1', 'u2', true);
    fakeMedia.alreadyInRoom = [new FakeRemote('u2', 'Bob')];
    await voiceEngine.joinVoiceChannel('v1');
    const bob = fakeMedia.alreadyInRoom[0]!;
    expect(bob.volumes).toEqual({ microphone: 0, screenShareAudio: 0 });

    settings.setMemberLocallyMuted('s1', 'u2', false);
    settings.setMemberVolume('s1', 'u2', 150);
    expect(bob.volumes).toEqual({ microphone: 1.5, screenShareAudio: 1.5 });
    settings.setMemberVolume('s1', 'u2', 100);
  });
});

describe('the microphone', () => {
  it('follows the own mute and deafen; deafening silences the room', async () => {
    fakeMedia.alreadyInRoom = [new FakeRemote('u2', 'Bob')];
    await voiceEngine.joinVoiceChannel('v1');
    const local = lastRoom().localParticipant;
    const bob = fakeMedia.alreadyInRoom[0]!;

    await voiceEngine.toggleMute();
    expect(voice()).toMatchObject({ isMuted: true, manualMutePreference: true });
    await voiceEngine.toggleMute();
    await voiceEngine.toggleDeafen();
    expect(voice()).toMatchObject({ isMuted: true, isDeafened: true });
    expect(bob.audible).toBe(false);
    await voiceEngine.toggleDeafen();

    expect(local.switches).toEqual([true, false, true, false, true]);
    expect(voice()).toMatchObject({ isMuted: false, isDeafened: false });
    expect(bob.audible).toBe(true);
  });

  it('stays off while a moderator mutes the user, and comes back when they lift it', async () => {
    useServerStore.getState().setMembers('s1', [aMember('me', { isMuted: true })]);
    await voiceEngine.joinVoiceChannel('v1');
    const local = lastRoom().localParticipant;
    expect(voice().isMuted).toBe(true);

    await voiceEngine.toggleMute();
    expect(toasts().at(-1)).toEqual([
      'info',
      'You are server-muted in this server. You can listen, but you cannot turn on the microphone.',
    ]);

    dispatchHubEvent('ServerMuteStateChanged', { serverId: 's1', isMuted: false });
    await vi.waitFor(() => {
      expect(voice().isMuted).toBe(false);
    });
    expect(local.switches).toEqual([false, true]);
  });
});
