// Letting go of the current room on this side. A leave, a failed join and the room's own end all do
// this; what differs between them (the disconnect, the resume record, the leave request) stays with
// the caller.
import { useVoiceStore } from '../../core/stores/voiceStore';
import type { MediaRoom } from '../media/mediaRoom';
import { engine } from './engineState';
import { releaseAudioTracks, resetMutePreferences, stopLocalSpeakingMonitor } from './microphone';
import { detachAllRemoteAudio } from './remoteAudio';

/**
 * Stops the audio both ways, forgets the room and returns the store's session fields to their
 * initial values. Answers the room that was current, for the caller to disconnect.
 */
export function releaseRoom(): MediaRoom | null {
  const room = engine.currentRoom;
  stopLocalSpeakingMonitor();
  detachAllRemoteAudio();
  // Cleared before any disconnect, so the room's own end is not taken for an unexpected one; nor is
  // the microphone unpublished from it: the disconnect takes it down.
  engine.currentRoom = null;
  releaseAudioTracks();
  resetMutePreferences();
  useVoiceStore.getState().resetConnection();
  return room;
}
