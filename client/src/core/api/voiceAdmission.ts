// The answer of a voice join, read with the defaults of its scope.
import { isJsonArray, isJsonObject } from '../records';
import type { VoiceAdmission, VoiceSnapshotParticipant } from '../records';

/**
 * A voice join answer. Missing participants read as none; a missing microphone right as granted; a
 * missing screen-share right as the scope's default (granted in channels, not in conversations).
 */
export function readVoiceAdmission(
  data: unknown,
  canShareScreenByDefault: boolean,
): VoiceAdmission {
  const answer: Record<string, unknown> = isJsonObject(data) ? data : {};
  if (typeof answer.token !== 'string' || typeof answer.url !== 'string')
    throw new Error('The voice join answer has no room address or token.');
  const participants = isJsonArray(answer.participants)
    ? (answer.participants as VoiceSnapshotParticipant[])
    : [];
  return {
    token: answer.token,
    url: answer.url,
    participants,
    canPublishMicrophone:
      typeof answer.canPublishMicrophone === 'boolean' ? answer.canPublishMicrophone : true,
    canShareScreen:
      typeof answer.canShareScreen === 'boolean' ? answer.canShareScreen : canShareScreenByDefault,
  };
}
