// Direct and group conversations: the list, creating and changing them, their messages and calls.
import type {
  ConversationMessage,
  ConversationSummary,
  VoiceSnapshotParticipant,
} from '../records';
import { call, callForNothing, path } from './http';
import { scopedMessages } from './scopedMessages';
import type { LinkPreviewChoice } from './scopedMessages';
import { readVoiceAdmission } from './voiceAdmission';

export interface NewConversationMessage extends LinkPreviewChoice {
  content: string;
}

export interface NewGroupConversation {
  memberUserIds: string[];
  /** Only when not blank. */
  name?: string;
}

export interface ConversationMembersAddition {
  userIds: string[];
  /** Only when not blank. */
  name?: string;
}

const conversation = (conversationId: string) => path`/conversations/${conversationId}`;
const shared = scopedMessages<ConversationMessage>(conversation);

export const conversationApi = {
  getAll: () => call<ConversationSummary[]>('GET', '/conversations'),
  getConversation: (conversationId: string) =>
    call<ConversationSummary>('GET', conversation(conversationId)),
  /** The existing direct conversation with that user, or a new one. */
  createDirectConversation: (userId: string) =>
    call<ConversationSummary>('POST', path`/conversations/direct/${userId}`),
  createGroupConversation: (body: NewGroupConversation) =>
    call<ConversationSummary>('POST', '/conversations/group', { body }),
  /** May answer with a new conversation id, when a direct conversation becomes a group. */
  addMembers: (conversationId: string, body: ConversationMembersAddition) =>
    call<ConversationSummary>('POST', `${conversation(conversationId)}/members`, { body }),
  updateConversation: (conversationId: string, name: string) =>
    call<ConversationSummary>('PATCH', conversation(conversationId), { body: { name } }),

  getMessages: shared.getMessages,
  getMessageContext: shared.getMessageContext,
  sendMessage: (conversationId: string, body: NewConversationMessage) =>
    shared.send(conversationId, body),
  editMessage: shared.edit,
  deleteMessage: shared.delete,
  reportMessage: shared.report,
  clearAllReactions: shared.clearAllReactions,
  getReactionDetails: shared.getReactionDetails,
  addReaction: shared.addReaction,
  removeReaction: shared.removeReaction,

  joinVoice: async (conversationId: string) =>
    readVoiceAdmission(
      await call<unknown>('POST', `${conversation(conversationId)}/voice/join`),
      false,
    ),
  leaveVoice: (conversationId: string) =>
    callForNothing('POST', `${conversation(conversationId)}/voice/leave`),
  getVoiceParticipants: (conversationId: string) =>
    call<VoiceSnapshotParticipant[]>('GET', `${conversation(conversationId)}/voice/participants`),
  /** Rings the other members. */
  pingVoice: (conversationId: string) =>
    callForNothing('POST', `${conversation(conversationId)}/voice/ping`),
};
