// Saving and deleting one's own channel message.
import { messageApi } from '../../../core/api/messageApi';
import type { Message } from '../../../core/records';
import { describeError } from '../../../core/session/describeError';
import { useChannelMessageStore } from '../../../core/stores/channelMessageStore';
import { useToastStore } from '../../../core/stores/toastStore';

/**
 * Saves the edited content (encoded, trimmed). True when the editor may close: saved, or nothing
 * changed (then no request is made). A failure shows its toast and keeps the editor open.
 */
export async function saveMessageEdit(message: Message, encoded: string): Promise<boolean> {
  const content = encoded.trim();
  if (content === message.content) return true;
  try {
    const updated = await messageApi.edit(message.channelId, message.id, content);
    useChannelMessageStore.getState().updateMessage(updated);
    return true;
  } catch (error) {
    useToastStore.getState().error(describeError(error, 'chat.editFailed'));
    return false;
  }
}

/** Deletes and drops the message from the list; a failure leaves it and shows nothing. */
export async function deleteChannelMessage(message: Message): Promise<void> {
  try {
    await messageApi.delete(message.channelId, message.id);
    useChannelMessageStore.getState().deleteMessage(message.channelId, message.id);
  } catch (error) {
    console.warn('[chat] message delete failed', error);
  }
}
