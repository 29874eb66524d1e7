import { beforeEach, describe, expect, it } from 'vitest';
import type { CameraRecord, MediaTrackHandle, ScreenShareRecord } from '../records';
import { aParticipant } from './fixtures.testkit';
import { voiceParticipantFromEntry, voiceParticipantsByChannel } from './voiceParticipants';
import { useVoiceStore } from './voiceStore';

beforeEach(() => {
  useVoiceStore.getState().resetAll();
});

const voice = () => useVoiceStore.getState();
const userIds = (list: readonly { userId: string }[] | undefined) =>
  (list ?? []).map((entry) => entry.userId);

const track: MediaTrackHandle = { attach: (element) => element, detach: (element) => element };

function share(userId: string, isLocal = false): ScreenShareRecord {
  return {
    userId,
    displayName: `Name ${userId}`,
    label: 'Screen share',
    surfaceLabel: 'Screen',
    isLocal,
    videoTrack: track,
    audioTrack: null,
  };
}

describe('voice scope', () => {
  it('keeps one active room: a channel or a conversation', () => {
    voice().setActiveConversation('dm1');
    voice().setActiveChannel('v1');
    expect(voice()).toMatchObject({
      activeScope: 'channel',
      activeChannelId: 'v1',
      activeConversationId: null,
    });
    voice().setActiveConversation(null);
    expect(voice().activeScope).toBe('channel');
    voice().setActiveChannel(null);
    expect(voice()).toMatchObject({ activeScope: null, activeChannelId: null });
  });
});

describe('participants of the room the user is in', () => {
  it('mirrors every change into the active channel list and no other', () => {
    voice().setChannelParticipantsSnapshot(['v1', 'v2'], { v2: [aParticipant('x')] });
    voice().setActiveChannel('v1');
    voice().setParticipants([aParticipant('a'), aParticipant('b')]);
    voice().addParticipant(aParticipant('a', { isSpeaking: true }));
    voice().addParticipant(aParticipant('c'));
    voice().updateParticipant('b', { isMuted: true });
    voice().removeParticipant('c');

    expect(userIds(voice().participants)).toEqual(['b', 'a']);
    expect(voice().channelParticipants.v1).toEqual(voice().participants);
    expect(voice().participants[0]!.isMuted).toBe(true);
    expect(voice().participants[1]!.isSpeaking).toBe(true);
    expect(userIds(voice().channelParticipants.v2)).toEqual(['x']);
  });

  it('mirrors into the active conversation list', () => {
    voice().setActiveConversation('dm1');
    voice().addParticipant(aParticipant('a'));
    expect(userIds(voice().conversationParticipants.dm1)).toEqual(['a']);
    expect(voice().channelParticipants).toEqual({});
  });

  it('drops the screen shares of a user who leaves and stops showing their stream', () => {
    voice().setActiveChannel('v1');
    voice().setParticipants([aParticipant('a'), aParticipant('b')]);
    voice().setScreenShares([share('a'), share('b')]);
    voice().setActiveScreenShareUserId('a');
    voice().removeParticipant('a');
    expect(userIds(voice().screenShares)).toEqual(['b']);
    expect(voice().activeScreenShareUserId).toBeNull();
  });
});

describe('room lists of every channel and call', () => {
  it('replaces the listed channels from a snapshot, empty where the answer has none', () => {
    voice().setChannelParticipantsSnapshot(['v1', 'v2', 'other-server'], {
      v1: [aParticipant('a')],
      'other-server': [aParticipant('z')],
    });
    voice().setChannelParticipantsSnapshot(
      ['v1', 'v2'],
      voiceParticipantsByChannel([
        { channelId: 'v2', participants: [{ userId: 'b', displayName: 'B', avatarUrl: 'b.png' }] },
      ]),
    );
    expect(voice().channelParticipants).toEqual({
      v1: [],
      v2: [voiceParticipantFromEntry({ userId: 'b', displayName: 'B', avatarUrl: 'b.png' })],
      'other-server': [aParticipant('z')],
    });
    expect(voice().channelParticipants.v2![0]).toMatchObject({
      isMuted: false,
      isSpeaking: false,
      isScreenSharing: false,
      screenShareLabel: null,
    });
  });

  it('upserts in place and removes per channel and conversation', () => {
    voice().upsertChannelParticipant('v1', aParticipant('a'));
    voice().upsertChannelParticipant('v1', aParticipant('b'));
    voice().upsertChannelParticipant('v1', aParticipant('a', { displayName: 'A2' }));
    voice().removeChannelParticipant('v1', 'b');
    voice().upsertConversationParticipant('dm1', aParticipant('c'));
    voice().removeConversationParticipant('dm1', 'c');
    expect(voice().channelParticipants.v1).toEqual([aParticipant('a', { displayName: 'A2' })]);
    expect(voice().conversationParticipants.dm1).toEqual([]);
  });

  it('updates a profile in every list and in screen shares', () => {
    voice().setActiveChannel('v1');
    voice().setParticipants([aParticipant('a')]);
    voice().setConversationParticipantsSnapshot(['dm1'], { dm1: [aParticipant('a')] });
    voice().setScreenShares([share('a')]);
    voice().updateUserProfile('a', { displayName: 'Ada', avatarUrl: 'a.png' });
    const renamed = aParticipant('a', { displayName: 'Ada', avatarUrl: 'a.png' });
    expect(voice().participants).toEqual([renamed]);
    expect(voice().channelParticipants.v1).toEqual([renamed]);
    expect(voice().conversationParticipants.dm1).toEqual([renamed]);
    expect(voice().screenShares[0]!.displayName).toBe('Ada');
  });
});

describe('screen shares and cameras', () => {
  it('stops showing a stream whose owner no longer shares', () => {
    voice().setScreenShares([share('a')]);
    voice().setActiveScreenShareUserId('a');
    voice().setScreenShares([share('a'), share('b')]);
    expect(voice().activeScreenShareUserId).toBe('a');
    voice().setScreenShares([share('b')]);
    expect(voice().activeScreenShareUserId).toBeNull();
  });

  it.each([
    [{ frameRate: 60 as const }, 'motion'],
    [{ resolution: '720p' as const }, 'text'],
    [{ resolution: '1080p' as const, includeAudio: true }, 'detail'],
  ])('stores the choices %j with the content hint %s', (choices, hint) => {
    voice().setScreenSharePreferences(choices);
    expect(voice().screenSharePreferences).toMatchObject({ ...choices, contentHint: hint });
  });

  it('turns the local camera flag off when no local camera remains', () => {
    const camera = (userId: string, isLocal: boolean): CameraRecord => ({
      userId,
      isLocal,
      videoTrack: track,
    });
    voice().setLocalCameraEnabled(true);
    voice().setCameraTracks([camera('me', true), camera('b', false)]);
    expect(voice().localCameraEnabled).toBe(true);
    voice().setCameraTracks([camera('b', false)]);
    expect(voice().localCameraEnabled).toBe(false);
  });
});

describe('resetting', () => {
  function fillEverything() {
    voice().setActiveChannel('v1');
    voice().setRoom({});
    voice().setParticipants([aParticipant('a')]);
    voice().setConversationParticipantsSnapshot(['dm1'], { dm1: [aParticipant('b')] });
    voice().setMuted(true);
    voice().setDeafened(true);
    voice().setConnectionQuality('good');
    voice().setSessionPublishCapabilities({ canPublishMicrophone: true, canShareScreen: true });
    voice().setScreenSharePreferences({ frameRate: 60 });
    voice().setScreenShares([share('a')]);
  }

  it('a connection reset keeps who is in which room and restores everything else', () => {
    fillEverything();
    voice().resetConnection();
    const afterConnectionReset = voice();
    expect(afterConnectionReset.channelParticipants.v1).toEqual([aParticipant('a')]);
    expect(afterConnectionReset.conversationParticipants.dm1).toEqual([aParticipant('b')]);

    voice().resetAll();
    expect({
      ...afterConnectionReset,
      channelParticipants: {},
      conversationParticipants: {},
    }).toEqual(voice());
  });

  it('a full reset also empties the room lists', () => {
    fillEverything();
    voice().resetAll();
    expect(voice()).toMatchObject({
      activeScope: null,
      room: null,
      participants: [],
      channelParticipants: {},
      conversationParticipants: {},
      isMuted: false,
      connectionQuality: 'unknown',
      screenSharePreferences: {
        resolution: '1080p',
        frameRate: 30,
        includeAudio: false,
        contentHint: 'text',
      },
    });
  });
});
