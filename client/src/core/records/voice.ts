/** One person in a voice room list. */
export interface VoiceParticipant {
  /** User id; equals the media room identity. */
  userId: string;
  displayName: string;
  avatarUrl: string | null;
  isMuted: boolean;
  isSpeaking: boolean;
  isScreenSharing: boolean;
  screenShareLabel: string | null;
}

export type VoiceScope = 'channel' | 'conversation';
