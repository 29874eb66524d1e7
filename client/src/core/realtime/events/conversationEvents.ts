// Conversations: their summaries and messages.
import type { ReactionSummary } from '../../records';
import { reloadConversation } from '../../stores/backgroundReloads';
import { useConversationStore } from '../../stores/conversationStore';
import { listField, readMessagePayload, textField } from './payload';
import type { HubEventHandler } from './payload';

const conversationUpdated: HubEventHandler = async (payload) => {
  const conversationId = textField(payload, 'conversationId');
  if (conversationId) await reloadConversation(conversationId);
};

const conversationMessageCreated: HubEventHandler = (payload) => {
  const message = readMessagePayload(payload, 'conversationId');
  if (message) useConversationStore.getState().appendMessage(message);
};

const conversationMessageUpdated: HubEventHandler = (payload) => {
  const message = readMessagePayload(payload, 'conversationId');
  if (message) useConversationStore.getState().updateMessage(message);
};

const conversationMessageReactionUpdated: HubEventHandler = (payload) => {
  const conversationId = textField(payload, 'conversationId');
  const messageId = textField(payload, 'messageId');
  const reactions = listField(payload, 'reactions');
  if (!conversationId || !messageId || !reactions) return;
  useConversationStore
    .getState()
    .setConversationMessageReactions(conversationId, messageId, reactions as ReactionSummary[]);
};

const conversationMessageDeleted: HubEventHandler = (payload) => {
  const conversationId = textField(payload, 'conversationId');
  const messageId = textField(payload, 'messageId');
  if (conversationId && messageId)
    useConversationStore.getState().deleteMessage(conversationId, messageId);
};

export const conversationEvents = {
  ConversationUpdated: conversationUpdated,
  ConversationMessageCreated: conversationMessageCreated,
  ConversationMessageUpdated: conversationMessageUpdated,
  ConversationMessageReactionUpdated: conversationMessageReactionUpdated,
  ConversationMessageDeleted: conversationMessageDeleted,
};
