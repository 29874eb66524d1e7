import type { VoiceSnapshotParticipant } from './server';

/** The answer of a voice join: where the media room is and what the user may publish there. */
export interface VoiceAdmission {
  token: string;
  url: string;
  participants: VoiceSnapshotParticipant[];
  canPublishMicrophone: boolean;
  canShareScreen: boolean;
}
