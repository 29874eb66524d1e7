// What the engine does with a room's events. Every handler first checks that its room is still the
// current one: a leave clears it before disconnecting, so a room's own end after a leave is ignored.
import { useVoiceStore } from '../../core/stores/voiceStore';
import type { MediaRoom, MediaRoomEvents, RemoteMediaParticipant } from '../media/mediaRoom';
import { playRoomSound } from '../roomSounds';
import { engine } from './engineState';
import { releaseAudioTracks, resetMutePreferences, stopLocalSpeakingMonitor } from './microphone';
import { entryFromMedia, markActiveSpeakers, refreshEntry } from './participantEntries';
import {
  attachMicrophoneAudio,
  attachScreenShareAudio,
  detachAllRemoteAudio,
  detachMicrophoneAudio,
  detachScreenShareAudio,
} from './remoteAudio';

/** Lists a remote participant and plays what they send. */
export function addRemoteParticipant(participant: RemoteMediaParticipant): void {
  useVoiceStore.getState().addParticipant(entryFromMedia(participant, false));
  attachMicrophoneAudio(participant);
  attachScreenShareAudio(participant);
}

/** Ends the room locally after it ended by itself. The resume record stays and no leave is sent. */
function endUnexpectedly(): void {
  stopLocalSpeakingMonitor();
  detachAllRemoteAudio();
  // The room is gone: there is nothing left to unpublish from.
  engine.currentRoom = null;
  releaseAudioTracks();
  resetMutePreferences();
  useVoiceStore.getState().resetConnection();
}

export function roomEventHandlers(room: MediaRoom): MediaRoomEvents {
  const current = () => room === engine.currentRoom;
  return {
    participantConnected: (participant) => {
      if (!current()) return;
      addRemoteParticipant(participant);
      playRoomSound('join');
    },
    participantDisconnected: (participant) => {
      if (!current()) return;
      detachMicrophoneAudio(participant);
      detachScreenShareAudio(participant);
      useVoiceStore.getState().removeParticipant(participant.identity);
      playRoomSound('leave');
    },
    activeSpeakersChanged: (identities) => {
      if (current()) markActiveSpeakers(identities);
    },
    participantChanged: (participant) => {
      if (current()) refreshEntry(participant);
    },
    trackSubscribed: (participant, source) => {
      if (!current()) return;
      if (source === 'microphone') attachMicrophoneAudio(participant);
      if (source === 'screenShareAudio') attachScreenShareAudio(participant);
    },
    trackUnsubscribed: (participant, source) => {
      if (!current()) return;
      if (source === 'microphone') detachMicrophoneAudio(participant);
      if (source === 'screenShareAudio') detachScreenShareAudio(participant);
    },
    localConnectionQualityChanged: (quality) => {
      if (current()) useVoiceStore.getState().setConnectionQuality(quality);
    },
    disconnected: () => {
      if (current()) endUnexpectedly();
    },
  };
}
