// Direct and group conversations: their summaries, and the messages of each conversation.
import { create } from 'zustand';
import type {
  AuthorProfileFields,
  ConversationMember,
  ConversationMessage,
  ConversationSummary,
  ReactionSummary,
} from '../records';
import { mapItems, mapValues, mergeGiven, withKey } from './keyedMaps';
import type { KeyedMap } from './keyedMaps';
import {
  appendUnique,
  listWithAuthorProfile,
  mergeNewest,
  prependUnique,
  removeById,
  replaceById,
  withAuthorProfile,
  withReactions,
} from './messageLists';

export interface ConversationState {
  activeConversationId: string | null;
  summaries: KeyedMap<ConversationSummary>;
  /** Conversation id to its messages, oldest first. */
  messages: KeyedMap<ConversationMessage[]>;
  hasMore: KeyedMap<boolean>;
  oldestId: KeyedMap<string | null>;
  loading: KeyedMap<boolean>;

  setActiveConversation: (conversationId: string | null) => void;
  /** Replaces the whole map. */
  setConversationSummaries: (summaries: ConversationSummary[]) => void;
  upsertConversationSummary: (summary: ConversationSummary) => void;
  setMessages: (
    conversationId: string,
    messages: ConversationMessage[],
    hasMore: boolean,
    oldestId: string | null,
  ) => void;
  prependMessages: (
    conversationId: string,
    messages: ConversationMessage[],
    hasMore: boolean,
    oldestId: string | null,
  ) => void;
  appendMessage: (message: ConversationMessage) => void;
  /**
   * Lays the newest messages (oldest first) over the list: fresh copies of known ones, new ones
   * appended. False, changing nothing, when they share no message with the list.
   */
  mergeNewestPage: (conversationId: string, newest: ConversationMessage[]) => boolean;
  updateMessage: (message: ConversationMessage) => void;
  deleteMessage: (conversationId: string, messageId: string) => void;
  setConversationMessageReactions: (
    conversationId: string,
    messageId: string,
    reactions: ReactionSummary[],
  ) => void;
  setLoading: (conversationId: string, loading: boolean) => void;
  updateUserProfile: (userId: string, fields: AuthorProfileFields) => void;
  reset: () => void;
}

type ConversationData = Pick<
  ConversationState,
  'activeConversationId' | 'summaries' | 'messages' | 'hasMore' | 'oldestId' | 'loading'
>;

const initialState = (): ConversationData => ({
  activeConversationId: null,
  summaries: {},
  messages: {},
  hasMore: {},
  oldestId: {},
  loading: {},
});

function memberWithProfile(
  member: ConversationMember,
  userId: string,
  fields: AuthorProfileFields,
): ConversationMember {
  if (member.userId !== userId) return member;
  return mergeGiven(member, {
    displayName: fields.authorDisplayName,
    avatarUrl: fields.authorAvatarUrl,
    username: fields.authorUsername,
  });
}

function summaryWithProfile(
  summary: ConversationSummary,
  userId: string,
  fields: AuthorProfileFields,
): ConversationSummary {
  const members = mapItems(summary.members, (member) => memberWithProfile(member, userId, fields));
  const lastMessage = summary.lastMessage
    ? withAuthorProfile(summary.lastMessage, userId, fields)
    : null;
  if (members === summary.members && lastMessage === summary.lastMessage) return summary;
  return { ...summary, members, lastMessage };
}

export const useConversationStore = create<ConversationState>()((set, get) => {
  const changeList = (
    conversationId: string,
    change: (list: ConversationMessage[]) => ConversationMessage[],
  ) => {
    const { messages } = get();
    const current = messages[conversationId] ?? [];
    const next = change(current);
    if (next !== current) set({ messages: withKey(messages, conversationId, next) });
  };

  return {
    ...initialState(),

    setActiveConversation: (activeConversationId) => {
      set({ activeConversationId });
    },

    setConversationSummaries: (summaries) => {
      set({ summaries: Object.fromEntries(summaries.map((summary) => [summary.id, summary])) });
    },

    upsertConversationSummary: (summary) => {
      set({ summaries: withKey(get().summaries, summary.id, summary) });
    },

    setMessages: (conversationId, messages, hasMore, oldestId) => {
      const state = get();
      set({
        messages: withKey(state.messages, conversationId, messages),
        hasMore: withKey(state.hasMore, conversationId, hasMore),
        oldestId: withKey(state.oldestId, conversationId, oldestId),
      });
    },

    prependMessages: (conversationId, messages, hasMore, oldestId) => {
      const state = get();
      set({
        messages: withKey(
          state.messages,
          conversationId,
          prependUnique(state.messages[conversationId] ?? [], messages),
        ),
        hasMore: withKey(state.hasMore, conversationId, hasMore),
        oldestId: withKey(state.oldestId, conversationId, oldestId),
      });
    },

    mergeNewestPage: (conversationId, newest) => {
      const { messages } = get();
      const merged = mergeNewest(messages[conversationId] ?? [], newest);
      if (!merged) return false;
      set({ messages: withKey(messages, conversationId, merged) });
      return true;
    },

    appendMessage: (message) => {
      changeList(message.conversationId, (list) => appendUnique(list, message));
    },

    updateMessage: (message) => {
      changeList(message.conversationId, (list) => replaceById(list, message));
    },

    deleteMessage: (conversationId, messageId) => {
      changeList(conversationId, (list) => removeById(list, messageId));
    },

    setConversationMessageReactions: (conversationId, messageId, reactions) => {
      changeList(conversationId, (list) => withReactions(list, messageId, reactions));
    },

    setLoading: (conversationId, loading) => {
      const state = get();
      if ((state.loading[conversationId] ?? false) === loading) return;
      set({ loading: withKey(state.loading, conversationId, loading) });
    },

    updateUserProfile: (userId, fields) => {
      const state = get();
      const summaries = mapValues(state.summaries, (summary) =>
        summaryWithProfile(summary, userId, fields),
      );
      const messages = mapValues(state.messages, (list) =>
        listWithAuthorProfile(list, userId, fields),
      );
      if (summaries !== state.summaries || messages !== state.messages)
        set({ summaries, messages });
    },

    reset: () => {
      set(initialState());
    },
  };
});
