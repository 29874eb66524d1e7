// Voice rooms: who is in which channel or call, forced moves, and call invitations.
import { translate } from '../../i18n';
import type { VoiceParticipant } from '../../records';
import { reloadConversation } from '../../stores/backgroundReloads';
import { useToastStore } from '../../stores/toastStore';
import { useVoiceStore } from '../../stores/voiceStore';
import { realtimeHooks } from '../voiceHooks';
import { optionalText, signedInUserId, textField, trimmedText } from './payload';
import type { HubEventHandler, HubPayload } from './payload';

function joinedParticipant(payload: HubPayload, userId: string): VoiceParticipant {
  return {
    userId,
    displayName: textField(payload, 'displayName') ?? userId,
    avatarUrl: optionalText(payload, 'avatarUrl'),
    isMuted: false,
    isSpeaking: false,
    isScreenSharing: false,
    screenShareLabel: null,
  };
}

/**
 * Lists someone who joined the room the user is in. Someone the room already reports keeps the live
 * mute and speaking state it gave them; only their name and picture come from the hub.
 */
function joinRoom(participant: VoiceParticipant): void {
  const voice = useVoiceStore.getState();
  if (voice.participants.some((entry) => entry.userId === participant.userId))
    voice.updateParticipant(participant.userId, {
      displayName: participant.displayName,
      avatarUrl: participant.avatarUrl,
    });
  else voice.addParticipant(participant);
}

function inChannel(channelId: string): boolean {
  const { activeScope, activeChannelId } = useVoiceStore.getState();
  return activeScope === 'channel' && activeChannelId === channelId;
}

function inConversation(conversationId: string): boolean {
  const { activeScope, activeConversationId } = useVoiceStore.getState();
  return activeScope === 'conversation' && activeConversationId === conversationId;
}

const voiceChannelMoveRequested: HubEventHandler = async (payload) => {
  const from = textField(payload, 'fromChannelId');
  const to = textField(payload, 'toChannelId');
  if (!from || !to || !inChannel(from)) return;
  try {
    await realtimeHooks.joinVoiceChannel(to);
  } catch (error) {
    console.warn('[signalr] forced voice move failed', error);
    useToastStore.getState().error(translate('signalr.voiceMoveFailed'));
  }
};

const voiceStateChanged: HubEventHandler = (payload) => {
  const channelId = textField(payload, 'channelId');
  const userId = textField(payload, 'userId');
  if (!channelId || !userId) return;
  const voice = useVoiceStore.getState();
  const present = inChannel(channelId);
  if (payload.action === 'joined') {
    const participant = joinedParticipant(payload, userId);
    // The room the user is in keeps its list and the channel's list in step by itself.
    if (present) joinRoom(participant);
    else voice.upsertChannelParticipant(channelId, participant);
  } else {
    voice.removeChannelParticipant(channelId, userId);
    if (present) voice.removeParticipant(userId);
  }
};

const conversationVoiceStateChanged: HubEventHandler = (payload) => {
  const conversationId = textField(payload, 'conversationId');
  const userId = textField(payload, 'userId');
  if (!conversationId || !userId) return;
  const voice = useVoiceStore.getState();
  const present = inConversation(conversationId);
  if (payload.action === 'joined') {
    const participant = joinedParticipant(payload, userId);
    if (present) joinRoom(participant);
    else voice.upsertConversationParticipant(conversationId, participant);
  } else {
    voice.removeConversationParticipant(conversationId, userId);
    if (present) voice.removeParticipant(userId);
  }
};

const conversationVoicePingReceived: HubEventHandler = async (payload) => {
  const conversationId = textField(payload, 'conversationId');
  const actorUserId = textField(payload, 'actorUserId');
  if (!conversationId || actorUserId === signedInUserId()) return;
  const actor = trimmedText(payload, 'actorDisplayName') ?? translate('common.unknown');
  const label =
    trimmedText(payload, 'conversationName') ?? translate('signalr.voicePingDefaultLabel');
  useToastStore.getState().info(translate('signalr.voicePingInvite', { actor, label }));
  await Promise.all([
    reloadConversation(conversationId),
    realtimeHooks.refreshConversationVoiceParticipants(conversationId),
  ]);
};

export const voiceEvents = {
  VoiceChannelMoveRequested: voiceChannelMoveRequested,
  VoiceStateChanged: voiceStateChanged,
  ConversationVoiceStateChanged: conversationVoiceStateChanged,
  ConversationVoicePingReceived: conversationVoicePingReceived,
};
