// Channel messages: new, edited, reacted to, deleted.
import type { Message, ReactionSummary } from '../../records';
import { useChannelMessageStore } from '../../stores/channelMessageStore';
import { useChannelReadStateStore } from '../../stores/channelReadStateStore';
import { listField, readMessagePayload, signedInUserId, textField } from './payload';
import type { HubEventHandler } from './payload';

/** Unread unless the user wrote it or is looking at the bottom of that channel. */
function countsAsUnread(message: Message): boolean {
  if (message.authorId === signedInUserId()) return false;
  const { viewportChannelId, viewportAtBottom } = useChannelReadStateStore.getState();
  return message.channelId !== viewportChannelId || !viewportAtBottom;
}

const newMessage: HubEventHandler = (payload) => {
  const message = readMessagePayload(payload, 'channelId');
  if (!message) return;
  useChannelMessageStore.getState().appendMessage(message);
  if (countsAsUnread(message))
    useChannelReadStateStore
      .getState()
      .incrementFromMessage(message.channelId, message.id, message.createdAt);
};

const messageUpdated: HubEventHandler = (payload) => {
  const message = readMessagePayload(payload, 'channelId');
  if (message) useChannelMessageStore.getState().updateMessage(message);
};

const messageReactionUpdated: HubEventHandler = (payload) => {
  const reactions = listField(payload, 'reactions');
  const channelId = textField(payload, 'channelId');
  const messageId = textField(payload, 'messageId');
  if (!reactions || !channelId || !messageId) return;
  useChannelMessageStore
    .getState()
    .setMessageReactions(channelId, messageId, reactions as ReactionSummary[]);
};

const messageDeleted: HubEventHandler = (payload) => {
  const channelId = textField(payload, 'channelId');
  const messageId = textField(payload, 'messageId');
  if (channelId && messageId) useChannelMessageStore.getState().deleteMessage(channelId, messageId);
};

export const messageEvents = {
  NewMessage: newMessage,
  MessageUpdated: messageUpdated,
  MessageReactionUpdated: messageReactionUpdated,
  MessageDeleted: messageDeleted,
};
