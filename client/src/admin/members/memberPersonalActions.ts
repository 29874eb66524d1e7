// Writing to a member and blocking them, from the member menu.
import { conversationApi } from '../../core/api/conversationApi';
import { describeError } from '../../core/session/describeError';
import type { ServerMember } from '../../core/records';
import { useConversationStore } from '../../core/stores/conversationStore';
import { useToastStore } from '../../core/stores/toastStore';
import { openDirectMessage } from '../../core/workspace/navigation';
import {
  blockUser,
  memberBlockTexts,
  memberUnblockTexts,
  unblockUser,
} from '../../messaging/friends/friendActions';
import type { PersonalAction } from './memberMenuEntries';

/** The direct conversation with the member, made when there is none yet; false when that failed. */
async function openDirectConversation(member: ServerMember): Promise<boolean> {
  try {
    const conversation = await conversationApi.createDirectConversation(member.userId);
    useConversationStore.getState().upsertConversationSummary(conversation);
    openDirectMessage({ ...member, directConversationId: conversation.id });
    return true;
  } catch (error) {
    useToastStore.getState().error(describeError(error, 'social.directMessageOpenFailed'));
    return false;
  }
}

/** Runs the action; true when it worked (the menu then closes). */
export function runPersonalAction(action: PersonalAction, member: ServerMember): Promise<boolean> {
  const name = member.nickname ?? member.displayName;
  if (action === 'message') return openDirectConversation(member);
  if (action === 'block') return blockUser(member.userId, memberBlockTexts(name));
  return unblockUser(member.userId, memberUnblockTexts(name));
}
