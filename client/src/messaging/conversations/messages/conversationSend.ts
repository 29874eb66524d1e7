// Sending into a conversation. The first message to a draft contact creates the direct conversation
// and shows it; the sent message is shown at once (its hub copy is then ignored by id).
import { conversationApi } from '../../../core/api/conversationApi';
import type { Contact } from '../../../core/records';
import { reloadFriendsOverview } from '../../../core/stores/backgroundReloads';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';

export interface ConversationSendTarget {
  /** Null for a draft contact: nobody has written yet. */
  conversationId: string | null;
  contact: Contact | null;
}

async function createDirectConversation(contact: Contact): Promise<string> {
  const summary = await conversationApi.createDirectConversation(contact.userId);
  useConversationStore.getState().upsertConversationSummary(summary);
  useWorkspaceStore.getState().setSelectedConversationId(summary.id);
  void reloadFriendsOverview();
  return summary.id;
}

/** Throws when the conversation cannot be created or the message is refused. */
export async function sendConversationMessage(
  target: ConversationSendTarget,
  content: string,
): Promise<void> {
  let { conversationId } = target;
  if (conversationId === null) {
    if (!target.contact) throw new Error('no conversation to write to');
    conversationId = await createDirectConversation(target.contact);
  }
  const message = await conversationApi.sendMessage(conversationId, { content });
  useConversationStore.getState().appendMessage(message);
}
