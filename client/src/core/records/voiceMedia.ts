// What the voice store holds about the live media room. The room and its tracks belong to the voice
// engine; views only compare them and attach tracks to media elements.

/** The live media room, opaque outside the voice engine. */
export type VoiceRoomHandle = object;

/** A media track a view can show or play. */
export interface MediaTrackHandle {
  attach(element: HTMLMediaElement): HTMLMediaElement;
  detach(element: HTMLMediaElement): HTMLMediaElement;
}

export type ConnectionQuality = 'excellent' | 'good' | 'poor' | 'lost' | 'unknown';

export interface ScreenShareRecord {
  userId: string;
  /** Participant name, else identity. */
  displayName: string;
  /** "{surface} share" in the active language. */
  label: string;
  surfaceLabel: string;
  isLocal: boolean;
  videoTrack: MediaTrackHandle | null;
  audioTrack: MediaTrackHandle | null;
}

export interface CameraRecord {
  userId: string;
  isLocal: boolean;
  videoTrack: MediaTrackHandle;
}

export type ScreenShareResolution = '720p' | '900p' | '1080p';
export type ScreenShareFrameRate = 30 | 60;
export type ScreenShareContentHint = 'motion' | 'detail' | 'text';

export interface ScreenSharePreferences {
  resolution: ScreenShareResolution;
  frameRate: ScreenShareFrameRate;
  includeAudio: boolean;
  contentHint: ScreenShareContentHint;
}
