// Channel messages per channel, the reply being written, and the pending jump to one message.
import { create } from 'zustand';
import type { AuthorProfileFields, JumpTarget, Message, ReactionSummary } from '../records';
import { mapValues, withKey, withoutKey } from './keyedMaps';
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

export interface ChannelMessageState {
  /** Channel id to its messages, oldest first. */
  messages: KeyedMap<Message[]>;
  hasMore: KeyedMap<boolean>;
  oldestId: KeyedMap<string | null>;
  loading: KeyedMap<boolean>;
  replyTargets: KeyedMap<Message | null>;
  pendingJumpTarget: JumpTarget | null;
  highlightedMessageId: string | null;
  jumpLoading: boolean;

  setMessages: (
    channelId: string,
    messages: Message[],
    hasMore: boolean,
    oldestId: string | null,
  ) => void;
  /** Puts the messages not yet present before the existing ones. */
  prependMessages: (
    channelId: string,
    messages: Message[],
    hasMore: boolean,
    oldestId: string | null,
  ) => void;
  appendMessage: (message: Message) => void;
  /**
   * Lays the newest messages (oldest first) over the list: fresh copies of known ones, new ones
   * appended. False, changing nothing, when they share no message with the list.
   */
  mergeNewestPage: (channelId: string, newest: Message[]) => boolean;
  updateMessage: (message: Message) => void;
  setMessageReactions: (channelId: string, messageId: string, reactions: ReactionSummary[]) => void;
  deleteMessage: (channelId: string, messageId: string) => void;
  updateAuthorProfile: (userId: string, fields: AuthorProfileFields) => void;
  setLoading: (channelId: string, loading: boolean) => void;
  setReplyTarget: (channelId: string, message: Message) => void;
  clearReplyTarget: (channelId: string) => void;
  queueJumpTarget: (target: JumpTarget) => void;
  clearPendingJumpTarget: () => void;
  setHighlightedMessageId: (messageId: string | null) => void;
  setJumpLoading: (jumpLoading: boolean) => void;
  reset: () => void;
}

type ChannelMessageData = Pick<
  ChannelMessageState,
  | 'messages'
  | 'hasMore'
  | 'oldestId'
  | 'loading'
  | 'replyTargets'
  | 'pendingJumpTarget'
  | 'highlightedMessageId'
  | 'jumpLoading'
>;

const initialState = (): ChannelMessageData => ({
  messages: {},
  hasMore: {},
  oldestId: {},
  loading: {},
  replyTargets: {},
  pendingJumpTarget: null,
  highlightedMessageId: null,
  jumpLoading: false,
});

function sameJumpTarget(a: JumpTarget, b: JumpTarget): boolean {
  return (
    a.serverId === b.serverId &&
    a.channelId === b.channelId &&
    a.messageId === b.messageId &&
    a.source === b.source
  );
}

export const useChannelMessageStore = create<ChannelMessageState>()((set, get) => {
  /** Replaces one channel's list when the change produced a new one. */
  const changeList = (channelId: string, change: (list: Message[]) => Message[]) => {
    const { messages } = get();
    const current = messages[channelId] ?? [];
    const next = change(current);
    if (next !== current) set({ messages: withKey(messages, channelId, next) });
  };

  return {
    ...initialState(),

    setMessages: (channelId, messages, hasMore, oldestId) => {
      const state = get();
      set({
        messages: withKey(state.messages, channelId, messages),
        hasMore: withKey(state.hasMore, channelId, hasMore),
        oldestId: withKey(state.oldestId, channelId, oldestId),
      });
    },

    prependMessages: (channelId, messages, hasMore, oldestId) => {
      const state = get();
      set({
        messages: withKey(
          state.messages,
          channelId,
          prependUnique(state.messages[channelId] ?? [], messages),
        ),
        hasMore: withKey(state.hasMore, channelId, hasMore),
        oldestId: withKey(state.oldestId, channelId, oldestId),
      });
    },

    mergeNewestPage: (channelId, newest) => {
      const { messages } = get();
      const merged = mergeNewest(messages[channelId] ?? [], newest);
      if (!merged) return false;
      set({ messages: withKey(messages, channelId, merged) });
      return true;
    },

    appendMessage: (message) => {
      changeList(message.channelId, (list) => appendUnique(list, message));
    },

    updateMessage: (message) => {
      changeList(message.channelId, (list) => replaceById(list, message));
    },

    setMessageReactions: (channelId, messageId, reactions) => {
      changeList(channelId, (list) => withReactions(list, messageId, reactions));
    },

    deleteMessage: (channelId, messageId) => {
      changeList(channelId, (list) => removeById(list, messageId));
    },

    updateAuthorProfile: (userId, fields) => {
      const state = get();
      const messages = mapValues(state.messages, (list) =>
        listWithAuthorProfile(list, userId, fields),
      );
      const replyTargets = mapValues(state.replyTargets, (target) =>
        target ? withAuthorProfile(target, userId, fields) : target,
      );
      if (messages !== state.messages || replyTargets !== state.replyTargets)
        set({ messages, replyTargets });
    },

    setLoading: (channelId, loading) => {
      const state = get();
      if ((state.loading[channelId] ?? false) === loading) return;
      set({ loading: withKey(state.loading, channelId, loading) });
    },

    setReplyTarget: (channelId, message) => {
      set({ replyTargets: withKey(get().replyTargets, channelId, message) });
    },

    clearReplyTarget: (channelId) => {
      const { replyTargets } = get();
      const next = withoutKey(replyTargets, channelId);
      if (next !== replyTargets) set({ replyTargets: next });
    },

    queueJumpTarget: (target) => {
      const { pendingJumpTarget, jumpLoading } = get();
      // A second request for the jump already under way must not restart the opening.
      if (jumpLoading && pendingJumpTarget && sameJumpTarget(pendingJumpTarget, target)) return;
      set({ pendingJumpTarget: target, jumpLoading: true });
    },

    clearPendingJumpTarget: () => {
      set({ pendingJumpTarget: null });
    },

    setHighlightedMessageId: (highlightedMessageId) => {
      set({ highlightedMessageId });
    },

    setJumpLoading: (jumpLoading) => {
      if (get().jumpLoading !== jumpLoading) set({ jumpLoading });
    },

    reset: () => {
      set(initialState());
    },
  };
});
