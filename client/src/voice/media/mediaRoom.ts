// What the voice engine needs from a media room, kept this small so that the engine never touches the
// media library itself: livekitMedia.ts implements it over livekit-client, tests implement it in memory.
import type { ConnectionQuality } from '../../core/records';

/** Where a track comes from; `other` stands for any source the engine does not act on. */
export type MediaSource = 'microphone' | 'camera' | 'screenShare' | 'screenShareAudio' | 'other';

export type AudioSource = 'microphone' | 'screenShareAudio';

export interface MediaParticipant {
  /** The user id. */
  readonly identity: string;
  /** The display name the admission gave the room; may be empty. */
  readonly name: string;
  readonly isMicrophoneEnabled: boolean;
  readonly isSpeaking: boolean;
}

/** A received audio track that can play through media elements. */
export interface RemoteAudio {
  readonly mediaStreamTrack: MediaStreamTrack;
  /** Plays the track through the element and answers it. */
  attach(element: HTMLMediaElement): HTMLMediaElement;
  detach(element: HTMLMediaElement): void;
}

export interface RemoteMediaParticipant extends MediaParticipant {
  /** The subscribed track of that source, if any. */
  audio(source: AudioSource): RemoteAudio | null;
  /** Playback gain of that source, 0 to 2. */
  setVolume(volume: number, source: AudioSource): void;
}

/** An audio track this client owns: the opened microphone, or the track a publication sends. */
export interface LocalAudio {
  readonly mediaStreamTrack: MediaStreamTrack;
  stop(): void;
}

export interface LocalMediaParticipant extends MediaParticipant {
  readonly connectionQuality: ConnectionQuality;
  /** Publishes a raw track as the microphone; answers the track the publication sends. */
  publishMicrophone(track: MediaStreamTrack): Promise<LocalAudio>;
  /** Unpublishes and stops the track. */
  unpublish(track: LocalAudio): Promise<void>;
  setMicrophoneEnabled(enabled: boolean): Promise<void>;
}

/** What a room reports. Every handler is called only for the room it was given to. */
export interface MediaRoomEvents {
  participantConnected(participant: RemoteMediaParticipant): void;
  participantDisconnected(participant: RemoteMediaParticipant): void;
  /** The identities speaking now; everyone else is silent. */
  activeSpeakersChanged(identities: string[]): void;
  /** A participant's microphone was muted or unmuted, or they started or stopped speaking. */
  participantChanged(participant: MediaParticipant): void;
  trackSubscribed(participant: RemoteMediaParticipant, source: MediaSource): void;
  trackUnsubscribed(participant: RemoteMediaParticipant, source: MediaSource): void;
  localConnectionQualityChanged(quality: ConnectionQuality): void;
  /** The room ended without this client asking for it (a leave disconnects as well). */
  disconnected(): void;
}

export interface MediaRoom {
  readonly localParticipant: LocalMediaParticipant;
  remoteParticipants(): RemoteMediaParticipant[];
  /** Starts delivering events to the handlers; called once, before `connect`. */
  listen(events: MediaRoomEvents): void;
  /** Resolves once the local participant is in the room. */
  connect(url: string, token: string): Promise<void>;
  disconnect(): Promise<void>;
}

/** The constraints the microphone opens with. */
export interface MicrophoneOptions {
  deviceId: string | null;
  echoCancellation: boolean;
  autoGainControl: boolean;
}
