// Remote participants' microphones and screen-share audio: one hidden media element per user and
// source, played at the volume the user chose for that member in that server.
import { useSettingsStore } from '../../core/stores/settingsStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import type { AudioSource, RemoteMediaParticipant } from '../media/mediaRoom';
import { engine } from './engineState';
import { startSpeakingMonitor } from './speakingMonitor';
import { activeVoiceServerId } from './voicePlace';

const DEFAULT_VOLUME_PERCENT = 100;

/** 0 for a member muted only for this user, else their stored volume; 1 in a conversation call. */
export function remoteVolumeOf(userId: string): number {
  const serverId = activeVoiceServerId();
  if (serverId === null) return 1;
  const { localMutedUsersByServer, memberVolumesByServer } = useSettingsStore.getState();
  if (localMutedUsersByServer[serverId]?.includes(userId)) return 0;
  return (memberVolumesByServer[serverId]?.[userId] ?? DEFAULT_VOLUME_PERCENT) / 100;
}

export function applyRemoteVolume(participant: RemoteMediaParticipant): void {
  const volume = remoteVolumeOf(participant.identity);
  try {
    participant.setVolume(volume, 'microphone');
    participant.setVolume(volume, 'screenShareAudio');
  } catch (error) {
    console.warn('[voice] a volume could not be applied', error);
  }
}

function elementsOf(source: AudioSource): Map<string, HTMLMediaElement> {
  return source === 'microphone'
    ? engine.remoteAudioElements
    : engine.remoteScreenShareAudioElements;
}

function newAudioElement(): HTMLMediaElement {
  const element = document.createElement('audio');
  element.hidden = true;
  document.body.append(element);
  return element;
}

/** Plays the source into the user's element; false when nothing of that source is received. */
function play(participant: RemoteMediaParticipant, source: AudioSource): boolean {
  const audio = participant.audio(source);
  if (!audio) return false;
  const elements = elementsOf(source);
  const element = audio.attach(elements.get(participant.identity) ?? newAudioElement());
  element.autoplay = true;
  elements.set(participant.identity, element);
  applyRemoteVolume(participant);
  return true;
}

function stop(participant: RemoteMediaParticipant, source: AudioSource): void {
  const elements = elementsOf(source);
  const element = elements.get(participant.identity);
  if (!element) return;
  participant.audio(source)?.detach(element);
  element.srcObject = null;
  element.remove();
  elements.delete(participant.identity);
}

function stopSpeakingMonitor(userId: string): void {
  engine.remoteSpeakingMonitors.get(userId)?.();
  engine.remoteSpeakingMonitors.delete(userId);
}

/** Plays the user's microphone, unless this user is deafened, and watches it for speech. */
export function attachMicrophoneAudio(participant: RemoteMediaParticipant): void {
  if (useVoiceStore.getState().isDeafened || !play(participant, 'microphone')) return;
  const track = participant.audio('microphone')?.mediaStreamTrack;
  stopSpeakingMonitor(participant.identity);
  if (track)
    engine.remoteSpeakingMonitors.set(
      participant.identity,
      startSpeakingMonitor(track, participant.identity),
    );
}

export function attachScreenShareAudio(participant: RemoteMediaParticipant): void {
  if (!useVoiceStore.getState().isDeafened) play(participant, 'screenShareAudio');
}

export function detachMicrophoneAudio(participant: RemoteMediaParticipant): void {
  stop(participant, 'microphone');
  stopSpeakingMonitor(participant.identity);
}

export function detachScreenShareAudio(participant: RemoteMediaParticipant): void {
  stop(participant, 'screenShareAudio');
}

/** Silences every remote participant and forgets every element (leave, disconnection). */
export function detachAllRemoteAudio(): void {
  for (const participant of engine.currentRoom?.remoteParticipants() ?? []) {
    detachMicrophoneAudio(participant);
    detachScreenShareAudio(participant);
  }
  for (const element of [
    ...engine.remoteAudioElements.values(),
    ...engine.remoteScreenShareAudioElements.values(),
  ]) {
    element.srcObject = null;
    element.remove();
  }
  engine.remoteAudioElements.clear();
  engine.remoteScreenShareAudioElements.clear();
  for (const stopMonitor of engine.remoteSpeakingMonitors.values()) stopMonitor();
  engine.remoteSpeakingMonitors.clear();
}

/** After a change of the local mutes or volumes. */
export function applyRemoteVolumes(): void {
  for (const participant of engine.currentRoom?.remoteParticipants() ?? [])
    applyRemoteVolume(participant);
}
