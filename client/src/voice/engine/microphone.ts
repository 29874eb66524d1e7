// The microphone in a room: opening and publishing it, keeping it on or off by the user's mute, deafen
// and server-mute state, and letting it go. The sync is single-flight: a request while one runs marks
// it, and the running one loops once more.
import { translate } from '../../core/i18n';
import { useAuthStore } from '../../core/stores/authStore';
import { useSettingsStore } from '../../core/stores/settingsStore';
import { useToastStore } from '../../core/stores/toastStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { openMicrophone } from '../media/livekitMedia';
import type { LocalAudio, MediaRoom } from '../media/mediaRoom';
import { engine } from './engineState';
import { startSpeakingMonitor } from './speakingMonitor';
import { isServerMuted } from './voicePlace';

const OPEN_RETRY_DELAY_MS = 150;

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** Opens the chosen microphone; a second try follows a short pause, and its failure is raised. */
export async function openMicrophoneTrack(): Promise<LocalAudio> {
  const settings = useSettingsStore.getState();
  const options = {
    deviceId: settings.micDeviceId,
    echoCancellation: settings.echoCancellationEnabled,
    autoGainControl: settings.autoGainControlEnabled,
  };
  try {
    return await openMicrophone(options);
  } catch {
    await wait(OPEN_RETRY_DELAY_MS);
    return openMicrophone(options);
  }
}

/** Off while deafened, muted by the user or muted by a moderator; on otherwise. */
export function microphoneShouldBeOn(): boolean {
  // Push-to-talk joins this rule together with its shortcut service.
  return !useVoiceStore.getState().isDeafened && !engine.manualMutePreference && !isServerMuted();
}

/** Publishes the opened microphone in the room and switches it off at once when it should be. */
export async function publishMicrophone(room: MediaRoom): Promise<void> {
  const microphone = engine.currentLocalAudioTrack;
  if (!microphone || room !== engine.currentRoom) return;
  // The noise-suppression chain goes between the microphone and the publication here.
  const published = await room.localParticipant.publishMicrophone(microphone.mediaStreamTrack);
  if (room !== engine.currentRoom) return;
  engine.currentPublishedAudioTrack = published;
  if (useVoiceStore.getState().isMuted || !microphoneShouldBeOn()) {
    await room.localParticipant.setMicrophoneEnabled(false);
    engine.currentAppliedMicrophoneEnabled = false;
  }
}

/** Stops every local audio track, unpublishing it first from a room that is still current. */
export function releaseAudioTracks(): void {
  const { currentRoom, currentPublishedAudioTrack, currentLocalAudioTrack } = engine;
  engine.currentPublishedAudioTrack = null;
  engine.currentLocalAudioTrack = null;
  engine.pendingMicrophoneEnabledSync = false;
  engine.currentAppliedMicrophoneEnabled = null;
  if (currentRoom && currentPublishedAudioTrack)
    currentRoom.localParticipant.unpublish(currentPublishedAudioTrack).catch(() => undefined);
  currentPublishedAudioTrack?.stop();
  currentLocalAudioTrack?.stop();
}

export function startLocalSpeakingMonitor(): void {
  const microphone = engine.currentLocalAudioTrack;
  const userId = useAuthStore.getState().user?.id;
  stopLocalSpeakingMonitor();
  if (microphone && userId)
    engine.disposeSpeakingMonitor = startSpeakingMonitor(microphone.mediaStreamTrack, userId);
}

export function stopLocalSpeakingMonitor(): void {
  engine.disposeSpeakingMonitor?.();
  engine.disposeSpeakingMonitor = null;
}

/** The local entry shows a microphone that sends nothing. */
export function markLocalSilent(room: MediaRoom): void {
  const voice = useVoiceStore.getState();
  voice.setMuted(true);
  voice.updateParticipant(room.localParticipant.identity, { isMuted: true, isSpeaking: false });
}

export function setManualMutePreference(muted: boolean): void {
  engine.manualMutePreference = muted;
  useVoiceStore.getState().setManualMutePreference(muted);
}

export function resetMutePreferences(): void {
  setManualMutePreference(false);
  engine.pushToTalkPressed = false;
  useVoiceStore.getState().setPushToTalkPressed(false);
  engine.pendingMicrophoneEnabledSync = false;
  engine.currentAppliedMicrophoneEnabled = null;
}

/** Opens and publishes a microphone that went missing, when the user may speak. */
async function recoverMicrophone(room: MediaRoom): Promise<void> {
  if (!useVoiceStore.getState().canPublishMicrophone || room !== engine.currentRoom) return;
  try {
    if (!engine.currentLocalAudioTrack) {
      const microphone = await openMicrophoneTrack();
      if (room !== engine.currentRoom) {
        microphone.stop();
        return;
      }
      engine.currentLocalAudioTrack = microphone;
      startLocalSpeakingMonitor();
    }
    if (!engine.currentPublishedAudioTrack) await publishMicrophone(room);
  } catch (error) {
    console.warn('[voice] microphone recovery failed', error);
    releaseAudioTracks();
    stopLocalSpeakingMonitor();
  }
}

async function applyMicrophoneRule(room: MediaRoom): Promise<void> {
  if (!engine.currentPublishedAudioTrack) {
    engine.currentAppliedMicrophoneEnabled = false;
    markLocalSilent(room);
    return;
  }
  const wanted = microphoneShouldBeOn();
  if (wanted === engine.currentAppliedMicrophoneEnabled) return;
  await room.localParticipant.setMicrophoneEnabled(wanted);
  if (room !== engine.currentRoom) return;
  engine.currentAppliedMicrophoneEnabled = wanted;
  const voice = useVoiceStore.getState();
  voice.setMuted(!wanted);
  voice.updateParticipant(
    room.localParticipant.identity,
    wanted ? { isMuted: false } : { isMuted: true, isSpeaking: false },
  );
}

async function syncWhilePending(): Promise<void> {
  while (engine.pendingMicrophoneEnabledSync) {
    engine.pendingMicrophoneEnabledSync = false;
    const room = engine.currentRoom;
    if (!room) return;
    await recoverMicrophone(room);
    if (room !== engine.currentRoom) return;
    await applyMicrophoneRule(room);
  }
}

/** Brings the microphone in line with the rule; callers share a running sync. */
export function runMicrophoneSync(): Promise<void> {
  if (!engine.currentRoom) return Promise.resolve();
  engine.pendingMicrophoneEnabledSync = true;
  if (engine.microphoneEnabledSyncPromise) return engine.microphoneEnabledSyncPromise;
  // Started on the next microtask, so the task is recorded before its loop can end.
  const task = Promise.resolve()
    .then(syncWhilePending)
    .catch((error: unknown) => {
      console.warn('[voice] microphone sync failed', error);
    })
    .finally(() => {
      engine.microphoneEnabledSyncPromise = null;
      // A request that came while this one was finishing.
      if (engine.pendingMicrophoneEnabledSync) void runMicrophoneSync();
    });
  engine.microphoneEnabledSyncPromise = task;
  return task;
}

function info(key: 'voice.service.serverMutedBlocked' | 'voice.service.noSpeakPermission'): void {
  useToastStore.getState().info(translate(key));
}

/** The user's own mute; a moderator's mute or a listen-only room explain why it cannot change. */
export async function toggleMute(): Promise<void> {
  if (!engine.currentRoom) return;
  if (isServerMuted()) {
    info('voice.service.serverMutedBlocked');
    return;
  }
  if (!useVoiceStore.getState().canPublishMicrophone) {
    info('voice.service.noSpeakPermission');
    return;
  }
  setManualMutePreference(!engine.manualMutePreference);
  await runMicrophoneSync();
}
