// The voice engine: the one object that owns the live room and its audio. Views, the hub and the
// session reach it through these operations.
import { conversationApi } from '../core/api/conversationApi';
import { reloadConversationVoiceParticipants } from '../core/stores/backgroundReloads';
import { syncServerVoiceMuteState, toggleDeafen } from './engine/audioControls';
import { toggleMute } from './engine/microphone';
import { joinConversationVoice, joinVoiceChannel, leaveActiveVoiceSession } from './engine/session';

export const voiceEngine = {
  joinVoiceChannel,
  joinConversationVoice,
  leaveActiveVoiceSession,
  leaveVoiceChannel: () => leaveActiveVoiceSession(),
  leaveConversationVoice: () => leaveActiveVoiceSession(),
  toggleMute,
  toggleDeafen,
  syncServerVoiceMuteState,
  /** Who is in the conversation's call; a failed read shows nobody. */
  refreshConversationVoiceParticipants: reloadConversationVoiceParticipants,
  /** Rings the conversation's other members. */
  pingConversationVoice: (conversationId: string) => conversationApi.pingVoice(conversationId),
};
