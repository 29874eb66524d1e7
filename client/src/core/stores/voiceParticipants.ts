// Voice participant entries built from the service's lists (REST answers and hub events).
import type { ServerVoiceSnapshot, VoiceParticipant, VoiceSnapshotParticipant } from '../records';

/** An entry from the service: nobody is known to be muted, speaking or sharing yet. */
export function voiceParticipantFromEntry(entry: VoiceSnapshotParticipant): VoiceParticipant {
  return {
    userId: entry.userId,
    displayName: entry.displayName,
    avatarUrl: entry.avatarUrl,
    isMuted: false,
    isSpeaking: false,
    isScreenSharing: false,
    screenShareLabel: null,
  };
}

/** A server's voice-state answer as channel id to participant entries. */
export function voiceParticipantsByChannel(
  snapshots: ServerVoiceSnapshot[],
): Record<string, VoiceParticipant[]> {
  return Object.fromEntries(
    snapshots.map((snapshot) => [
      snapshot.channelId,
      snapshot.participants.map(voiceParticipantFromEntry),
    ]),
  );
}
