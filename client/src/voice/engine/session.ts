// Joining and leaving a voice room. One join or leave runs at a time, in the order asked, so two quick
// clicks or a forced move during a join never leave two rooms connected. Neither ever throws: failures
// end in a toast with the store left consistent.
import { conversationApi } from '../../core/api/conversationApi';
import { messageApi } from '../../core/api/messageApi';
import { translate } from '../../core/i18n';
import type { TranslationKey } from '../../core/i18n';
import type { VoiceAdmission } from '../../core/records';
import { useToastStore } from '../../core/stores/toastStore';
import { voiceParticipantFromEntry } from '../../core/stores/voiceParticipants';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { createMediaRoom } from '../media/livekitMedia';
import type { MediaRoom } from '../media/mediaRoom';
import { playRoomSound } from '../roomSounds';
import { engine } from './engineState';
import {
  markLocalSilent,
  openMicrophoneTrack,
  publishMicrophone,
  releaseAudioTracks,
  runMicrophoneSync,
  startLocalSpeakingMonitor,
  stopLocalSpeakingMonitor,
} from './microphone';
import { entryFromMedia, refreshEntry } from './participantEntries';
import {
  addPendingLeave,
  flushPendingLeaves,
  withdrawPendingLeave,
  schedulePendingLeaveFlush,
  sendLeave,
} from './pendingLeaves';
import type { PendingLeave } from './pendingLeaves';
import { releaseRoom } from './releaseRoom';
import { removeResumeRecord, writeResumeRecord } from './resumeRecord';
import { addRemoteParticipant, roomEventHandlers } from './roomEvents';
import { withinTime } from './timeLimit';
import { activeVoiceRoom, isServerMuted, serverOfChannel } from './voicePlace';
import type { VoiceRoomRef } from './voicePlace';

export const ADMISSION_TIMEOUT_MS = 15000;

interface RoomTarget extends VoiceRoomRef {
  admit: (roomId: string) => Promise<VoiceAdmission>;
  /** A fixed text: the service's error code is not shown for a failed join. */
  failureKey: TranslationKey;
}

export interface LeaveOptions {
  /** False for the silent leave before a switch of rooms. */
  playSound?: boolean;
}

/** The room ended by itself while the join was still setting it up; its end did the cleaning. */
class RoomEndedError extends Error {}

function ensureCurrent(room: MediaRoom): void {
  if (room !== engine.currentRoom) throw new RoomEndedError('The room ended during the join.');
}

let operations: Promise<void> = Promise.resolve();

function oneAtATime(operation: () => Promise<void>): Promise<void> {
  const run = operations.then(operation);
  operations = run.catch(() => undefined);
  return run;
}

function isActive({ scope, roomId }: RoomTarget): boolean {
  const active = activeVoiceRoom();
  return active?.scope === scope && active.roomId === roomId;
}

function info(key: TranslationKey): void {
  useToastStore.getState().info(translate(key));
}

async function leaveOrQueue(leave: PendingLeave): Promise<void> {
  try {
    await sendLeave(leave);
  } catch (error) {
    console.warn('[voice] the leave will be sent later', error);
    addPendingLeave(leave);
  }
}

/** The room becomes the session's room: where, who is there, what the user may send. */
function enterRoom(room: MediaRoom, target: RoomTarget, admission: VoiceAdmission): void {
  engine.currentRoom = room;
  const voice = useVoiceStore.getState();
  voice.setRoom(room);
  voice.setSessionPublishCapabilities({
    canPublishMicrophone: admission.canPublishMicrophone,
    canShareScreen: admission.canShareScreen,
  });
  if (target.scope === 'channel') {
    voice.setActiveChannel(target.roomId);
    voice.setMuted(isServerMuted());
  } else {
    voice.setActiveConversation(target.roomId);
    voice.setMuted(false);
  }
  if (!admission.canPublishMicrophone) voice.setMuted(true);
  voice.setParticipants(admission.participants.map(voiceParticipantFromEntry));
  room.listen(roomEventHandlers(room));
}

/** Opens and publishes the microphone; when that fails the user stays in the room, listening. */
async function startMicrophone(room: MediaRoom): Promise<void> {
  if (!useVoiceStore.getState().canPublishMicrophone) {
    markLocalSilent(room);
    info('voice.service.joinNoSpeak');
    return;
  }
  try {
    const microphone = await openMicrophoneTrack();
    if (room !== engine.currentRoom) {
      microphone.stop();
      return;
    }
    engine.currentLocalAudioTrack = microphone;
    await publishMicrophone(room);
    await runMicrophoneSync();
    refreshEntry(room.localParticipant);
    startLocalSpeakingMonitor();
  } catch (error) {
    console.warn('[voice] microphone publish skipped', error);
    stopLocalSpeakingMonitor();
    releaseAudioTracks();
    if (room !== engine.currentRoom) return;
    markLocalSilent(room);
    info('voice.service.joinMicFailed');
  }
}

async function failJoin(target: RoomTarget, room: MediaRoom | null, error: unknown) {
  console.warn('[voice] join failed', error);
  releaseRoom();
  room?.disconnect().catch(() => undefined);
  removeResumeRecord();
  useToastStore.getState().error(translate(target.failureKey));
  // The next join waits for this, so the service hears of the attempt before the next one.
  await leaveOrQueue(target);
  schedulePendingLeaveFlush();
}

async function join(target: RoomTarget): Promise<void> {
  if (isActive(target)) return;
  if (engine.currentRoom) await leave({ playSound: false });
  await withdrawPendingLeave(target);
  const voice = useVoiceStore.getState();
  voice.setConnecting(true);
  voice.setConnectionQuality('unknown');
  let room: MediaRoom | null = null;
  try {
    const admission = await withinTime(
      target.admit(target.roomId),
      ADMISSION_TIMEOUT_MS,
      'The voice join',
    );
    room = createMediaRoom();
    enterRoom(room, target, admission);
    await room.connect(admission.url, admission.token);
    ensureCurrent(room);
    writeResumeRecord({
      scope: target.scope,
      roomId: target.roomId,
      serverId: target.scope === 'channel' ? serverOfChannel(target.roomId) : null,
    });
    const local = room.localParticipant;
    voice.addParticipant(entryFromMedia(local, true));
    voice.setConnectionQuality(local.connectionQuality);
    await startMicrophone(room);
    ensureCurrent(room);
    for (const participant of room.remoteParticipants()) addRemoteParticipant(participant);
    playRoomSound('join');
  } catch (error) {
    if (!(error instanceof RoomEndedError)) await failJoin(target, room, error);
  } finally {
    useVoiceStore.getState().setConnecting(false);
  }
}

async function leave({ playSound = true }: LeaveOptions): Promise<void> {
  const left = activeVoiceRoom();
  const room = releaseRoom();
  if (room && playSound) playRoomSound('leave');
  room?.disconnect().catch((error: unknown) => {
    console.warn('[voice] the room did not disconnect cleanly', error);
  });
  removeResumeRecord();
  // The room is gone for the user now; the next join waits for the service to hear of it.
  if (left) await leaveOrQueue(left);
  void flushPendingLeaves();
  schedulePendingLeaveFlush();
}

export function joinVoiceChannel(channelId: string): Promise<void> {
  return oneAtATime(() =>
    join({
      scope: 'channel',
      roomId: channelId,
      admit: messageApi.joinVoice,
      failureKey: 'voice.service.channelJoinFailed',
    }),
  );
}

export function joinConversationVoice(conversationId: string): Promise<void> {
  return oneAtATime(() =>
    join({
      scope: 'conversation',
      roomId: conversationId,
      admit: conversationApi.joinVoice,
      failureKey: 'voice.service.conversationJoinFailed',
    }),
  );
}

/** Leaves whatever room is active; the leave sound plays unless asked not to. */
export function leaveActiveVoiceSession(options: LeaveOptions = {}): Promise<void> {
  return oneAtATime(() => leave(options));
}
