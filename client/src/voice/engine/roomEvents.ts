// What the engine does with a room's events. Every handler first checks that its room is still the
// current one: a leave clears it before disconnecting, so a room's own end after a leave is ignored.
import { useVoiceStore } from '../../core/stores/voiceStore';
import type { MediaRoom, MediaRoomEvents, RemoteMediaParticipant } from '../media/mediaRoom';
import { playRoomSound } from '../roomSounds';
import { engine } from './engineState';
import { entryFromMedia, markActiveSpeakers, refreshEntry } from './participantEntries';
import { releaseRoom } from './releaseRoom';
import {
  attachMicrophoneAudio,
  attachScreenShareAudio,
  detachMicrophoneAudio,
  detachScreenShareAudio,
} from './remoteAudio';

/** Lists a remote participant and plays what they send. */
export function addRemoteParticipant(participant: RemoteMediaParticipant): void {
  useVoiceStore.getState().addParticipant(entryFromMedia(participant, false));
  attachMicrophoneAudio(participant);
  attachScreenShareAudio(participant);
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
    // The room ended by itself: the resume record stays and no leave is sent.
    disconnected: () => {
      if (current()) releaseRoom();
    },
  };
}
