// Room list entries for the people a media room reports.
import type { VoiceParticipant } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import type { MediaParticipant } from '../media/mediaRoom';

/**
 * The entry for a participant of the room. The avatar comes from the entry the service already gave
 * (the room knows no pictures), or from the signed-in user's record for the local participant; a
 * room that knows no name keeps the service's.
 */
export function entryFromMedia(participant: MediaParticipant, isLocal: boolean): VoiceParticipant {
  const existing = useVoiceStore
    .getState()
    .participants.find((entry) => entry.userId === participant.identity);
  const ownAvatar = isLocal ? (useAuthStore.getState().user?.avatarUrl ?? null) : null;
  return {
    userId: participant.identity,
    displayName: participant.name || (existing?.displayName ?? participant.identity),
    avatarUrl: existing?.avatarUrl ?? ownAvatar,
    isMuted: !participant.isMicrophoneEnabled,
    isSpeaking: participant.isSpeaking,
    isScreenSharing: existing?.isScreenSharing ?? false,
    screenShareLabel: existing?.screenShareLabel ?? null,
  };
}

/** The participant's microphone and speaking state as the room reports them now. */
export function refreshEntry(participant: MediaParticipant): void {
  useVoiceStore.getState().updateParticipant(participant.identity, {
    isMuted: !participant.isMicrophoneEnabled,
    isSpeaking: participant.isSpeaking,
  });
}

/** Exactly the listed identities speak. */
export function markActiveSpeakers(identities: readonly string[]): void {
  const voice = useVoiceStore.getState();
  const speaking = new Set(identities);
  if (voice.participants.every((entry) => entry.isSpeaking === speaking.has(entry.userId))) return;
  voice.setParticipants(
    voice.participants.map((entry) =>
      entry.isSpeaking === speaking.has(entry.userId)
        ? entry
        : { ...entry, isSpeaking: speaking.has(entry.userId) },
    ),
  );
}
