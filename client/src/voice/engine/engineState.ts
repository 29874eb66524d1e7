// The voice engine's own fields: the live room and what plays and sends audio in it. One object for the
// whole client; the store holds what views read, this holds what only the engine touches.
import type { LocalAudio, MediaRoom } from '../media/mediaRoom';

export interface EngineState {
  /** The connected room; every room event first checks that its room is still this one. */
  currentRoom: MediaRoom | null;
  /** The microphone as opened from the device. */
  currentLocalAudioTrack: LocalAudio | null;
  /** The track the room publishes as the microphone. */
  currentPublishedAudioTrack: LocalAudio | null;
  pendingMicrophoneEnabledSync: boolean;
  microphoneEnabledSyncPromise: Promise<void> | null;
  /** The on/off state last given to the room; null when unknown. */
  currentAppliedMicrophoneEnabled: boolean | null;
  /** Mirrored in the store in the same step. */
  manualMutePreference: boolean;
  pushToTalkPressed: boolean;
  disposeSpeakingMonitor: (() => void) | null;
  /** User id to the element playing that user's microphone. */
  remoteAudioElements: Map<string, HTMLMediaElement>;
  /** User id to the element playing that user's screen-share audio. */
  remoteScreenShareAudioElements: Map<string, HTMLMediaElement>;
  remoteSpeakingMonitors: Map<string, () => void>;
}

export const engine: EngineState = {
  currentRoom: null,
  currentLocalAudioTrack: null,
  currentPublishedAudioTrack: null,
  pendingMicrophoneEnabledSync: false,
  microphoneEnabledSyncPromise: null,
  currentAppliedMicrophoneEnabled: null,
  manualMutePreference: false,
  pushToTalkPressed: false,
  disposeSpeakingMonitor: null,
  remoteAudioElements: new Map(),
  remoteScreenShareAudioElements: new Map(),
  remoteSpeakingMonitors: new Map(),
};
