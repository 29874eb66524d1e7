// Deafening and a moderator's server mute: both change what the user hears or sends in the room.
import { translate } from '../../core/i18n';
import { useAuthStore } from '../../core/stores/authStore';
import { useToastStore } from '../../core/stores/toastStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { engine } from './engineState';
import { runMicrophoneSync } from './microphone';
import {
  attachMicrophoneAudio,
  attachScreenShareAudio,
  detachMicrophoneAudio,
  detachScreenShareAudio,
} from './remoteAudio';
import { activeVoiceServerId } from './voicePlace';

/** Deafening stops every remote sound and the microphone; undeafening brings both back. */
export async function toggleDeafen(): Promise<void> {
  const room = engine.currentRoom;
  if (!room) return;
  const voice = useVoiceStore.getState();
  const deafened = !voice.isDeafened;
  voice.setDeafened(deafened);
  const userId = useAuthStore.getState().user?.id;
  if (deafened && userId) voice.updateParticipant(userId, { isSpeaking: false });
  await runMicrophoneSync();
  if (room !== engine.currentRoom) return;
  for (const participant of room.remoteParticipants()) {
    if (deafened) {
      detachMicrophoneAudio(participant);
      detachScreenShareAudio(participant);
    } else {
      attachMicrophoneAudio(participant);
      attachScreenShareAudio(participant);
    }
  }
}

/** A moderator muted or unmuted the user in a server; it matters only in that server's voice. */
export async function syncServerVoiceMuteState(serverId: string, muted: boolean): Promise<void> {
  if (!engine.currentRoom || activeVoiceServerId() !== serverId) return;
  if (muted) {
    useVoiceStore.getState().setMuted(true);
    useToastStore.getState().info(translate('voice.service.serverMutedStillListening'));
  }
  await runMicrophoneSync();
}
