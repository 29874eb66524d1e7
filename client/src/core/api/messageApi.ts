// Channel messages and what hangs off them: reactions, pins, polls, revisions, forwarding, reports,
// attachments, read state, notification level and mute, commands, search and voice admission.
import type {
  AttachmentAccessUrl,
  ChannelNotificationLevel,
  ChannelReadState,
  Message,
  MessageRevision,
  PollDraft,
  ReactionTarget,
  UploadSession,
  UploadSessionRequest,
} from '../records';
import { call, callForNothing, path } from './http';
import { readMessageOrNothing, readPins, readReactions, readSearchPage } from './messageAnswers';
import { scopedMessages } from './scopedMessages';
import type { LinkPreviewChoice } from './scopedMessages';
import { readVoiceAdmission } from './voiceAdmission';

export interface OutgoingAttachment {
  objectKey: string;
  fileName: string;
}

export interface NewChannelMessage extends LinkPreviewChoice {
  /** Encoded (mention tokens) and trimmed; empty for a poll. */
  content: string;
  replyToMessageId: string | null;
  attachments: OutgoingAttachment[];
  poll?: PollDraft;
}

export interface MessageSearchQuery {
  q: string;
  authorId?: string;
  beforeMessageId?: string;
  limit?: number;
}

export interface CommandInvocation {
  commandId: string;
  /** The whole trimmed composer text, "/" and name included. */
  rawInput: string;
}

const channel = (channelId: string) => path`/channels/${channelId}`;
const message = (channelId: string, messageId: string) =>
  path`/channels/${channelId}/messages/${messageId}`;
const shared = scopedMessages<Message>(channel);

export const messageApi = {
  getMessages: shared.getMessages,
  getMessageContext: shared.getMessageContext,
  send: (channelId: string, body: NewChannelMessage) => shared.send(channelId, body),
  edit: shared.edit,
  delete: shared.delete,
  report: shared.report,
  clearAllReactions: shared.clearAllReactions,
  getReactionDetails: shared.getReactionDetails,
  addReaction: shared.addReaction,
  removeReaction: shared.removeReaction,

  /** A moderator removes someone else's reaction. */
  removeUserReaction: async (
    channelId: string,
    messageId: string,
    userId: string,
    target: ReactionTarget,
  ) =>
    readReactions(
      await call<unknown>(
        'DELETE',
        `${message(channelId, messageId)}${path`/reactions/users/${userId}`}`,
        { body: target },
      ),
    ),

  createAttachmentUploadSession: (channelId: string, body: UploadSessionRequest) =>
    call<UploadSession>('POST', `${channel(channelId)}/messages/attachments/upload-session`, {
      body,
    }),
  getAttachmentAccessUrl: (channelId: string, messageId: string, attachmentId: string) =>
    call<AttachmentAccessUrl>(
      'GET',
      `${message(channelId, messageId)}${path`/attachments/${attachmentId}/access-url`}`,
    ),

  castPollVote: (channelId: string, messageId: string, optionId: string) =>
    callForNothing('POST', `${message(channelId, messageId)}/poll/votes`, { body: { optionId } }),
  forward: (channelId: string, messageId: string, targetChannelIds: string[]) =>
    callForNothing('POST', `${message(channelId, messageId)}/forward`, {
      body: { targetChannelIds },
    }),
  getRevisions: (channelId: string, messageId: string) =>
    call<MessageRevision[]>('GET', `${message(channelId, messageId)}/revisions`),

  /** The pinned messages, whichever list shape the service answers with. */
  getPins: async (channelId: string) =>
    readPins(await call<unknown>('GET', `${channel(channelId)}/pins`)),
  /** The updated message, or null when the answer is empty. */
  pin: async (channelId: string, messageId: string) =>
    readMessageOrNothing(await call<unknown>('PUT', `${message(channelId, messageId)}/pin`)),
  unpin: async (channelId: string, messageId: string) =>
    readMessageOrNothing(await call<unknown>('DELETE', `${message(channelId, messageId)}/pin`)),

  getReadState: (channelId: string) =>
    call<ChannelReadState>('GET', `${channel(channelId)}/read-state`),
  updateReadState: (channelId: string, lastReadMessageId: string) =>
    call<ChannelReadState>('PUT', `${channel(channelId)}/read-state`, {
      body: { lastReadMessageId },
    }),

  setNotificationLevel: (channelId: string, level: ChannelNotificationLevel) =>
    callForNothing('PUT', `${channel(channelId)}/notification-preference`, { body: { level } }),
  /** Muted until that instant; null unmutes. */
  setMute: (channelId: string, mutedUntil: string | null) =>
    callForNothing('PUT', `${channel(channelId)}/mute`, { body: { mutedUntil } }),

  executeCommand: (channelId: string, body: CommandInvocation) =>
    callForNothing('POST', `${channel(channelId)}/interactions/commands`, { body }),

  search: async (channelId: string, query: MessageSearchQuery) =>
    readSearchPage(
      await call<unknown>('GET', `${channel(channelId)}/messages/search`, { query: { ...query } }),
    ),

  joinVoice: async (channelId: string) =>
    readVoiceAdmission(await call<unknown>('POST', `${channel(channelId)}/voice/join`), true),
  leaveVoice: (channelId: string) => callForNothing('POST', `${channel(channelId)}/voice/leave`),
};
