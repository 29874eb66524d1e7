// A conversation's voice call from its centre: joining, leaving, and ringing the other members.
import { translate } from '../../../core/i18n';
import type { ConversationSummary } from '../../../core/records';
import { describeError } from '../../../core/session/describeError';
import { useToastStore } from '../../../core/stores/toastStore';
import { useVoiceStore } from '../../../core/stores/voiceStore';
import { voiceEngine } from '../../../voice/voiceEngine';

export function isInConversationCall(conversationId: string): boolean {
  const { activeScope, activeConversationId } = useVoiceStore.getState();
  return activeScope === 'conversation' && activeConversationId === conversationId;
}

/** The engine reports a failed join itself; this catches only what escapes it. */
export async function joinConversationCall(conversationId: string): Promise<void> {
  try {
    await voiceEngine.joinConversationVoice(conversationId);
  } catch (error) {
    useToastStore.getState().error(describeError(error, 'social.voiceJoinFailed'));
  }
}

export async function leaveConversationCall(): Promise<void> {
  try {
    await voiceEngine.leaveConversationVoice();
  } catch (error) {
    useToastStore
      .getState()
      .error(describeError(error, 'social.conversationCenter.voiceLeaveFailed'));
  }
}

/**
 * Joins the call unless the user is already in it, then rings the other members. Nobody is rung
 * into a call the user could not join; the join has said why.
 */
export async function callConversation(conversation: ConversationSummary): Promise<void> {
  const { id } = conversation;
  try {
    if (!isInConversationCall(id)) {
      await voiceEngine.joinConversationVoice(id);
      if (!isInConversationCall(id)) return;
    }
    await voiceEngine.pingConversationVoice(id);
    await voiceEngine.refreshConversationVoiceParticipants(id);
    useToastStore
      .getState()
      .success(
        translate(
          conversation.type === 'group'
            ? 'social.conversationCenter.groupCallSent'
            : 'social.conversationCenter.directCallSent',
        ),
      );
  } catch (error) {
    useToastStore.getState().error(describeError(error, 'social.callNotificationFailed'));
  }
}
