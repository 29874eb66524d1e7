// The message operations channels and conversations share; only the path they hang off differs
// (/channels/{id} or /conversations/{id}).
import type {
  LinkPreview,
  MessageBase,
  MessageContextPage,
  MessagePage,
  ReactionDetails,
  ReactionTarget,
} from '../records';
import { call, callForNothing, path } from './http';
import { readReactions } from './messageAnswers';

const PAGE_SIZE = 50;
const CONTEXT_SIZE = 25;

/** The link-preview part of a new message: the resolved preview, or that the user dismissed it. */
export interface LinkPreviewChoice {
  linkPreview?: LinkPreview;
  suppressLinkPreview?: true;
}

export interface EditOptions {
  /** Sent only when asked (the message editor never does). */
  suppressLinkPreview?: boolean;
}

export interface ReportRequest {
  /** Trimmed; null when blank. */
  reason?: string | null;
}

export function scopedMessages<T extends MessageBase>(root: (scopeId: string) => string) {
  const messages = (scopeId: string) => `${root(scopeId)}/messages`;
  const message = (scopeId: string, messageId: string) =>
    `${messages(scopeId)}${path`/${messageId}`}`;
  const ownReaction = (scopeId: string, messageId: string) =>
    `${message(scopeId, messageId)}/reactions/me`;

  return {
    /** Newest page without `before`. */
    getMessages: (scopeId: string, before?: string, limit = PAGE_SIZE) =>
      call<MessagePage<T>>('GET', messages(scopeId), { query: { before, limit } }),

    getMessageContext: (
      scopeId: string,
      messageId: string,
      before = CONTEXT_SIZE,
      after = CONTEXT_SIZE,
    ) =>
      call<MessageContextPage<T>>('GET', `${message(scopeId, messageId)}/context`, {
        query: { before, after },
      }),

    send: (scopeId: string, body: object) => call<T>('POST', messages(scopeId), { body }),

    edit: (scopeId: string, messageId: string, content: string, options: EditOptions = {}) =>
      call<T>('PATCH', message(scopeId, messageId), {
        body: options.suppressLinkPreview ? { content, suppressLinkPreview: true } : { content },
      }),

    delete: (scopeId: string, messageId: string) =>
      callForNothing('DELETE', message(scopeId, messageId)),

    report: (scopeId: string, messageId: string, body: ReportRequest = {}) =>
      callForNothing('POST', `${message(scopeId, messageId)}/report`, { body }),

    clearAllReactions: (scopeId: string, messageId: string) =>
      callForNothing('DELETE', `${message(scopeId, messageId)}/reactions`),

    getReactionDetails: (scopeId: string, messageId: string, target: ReactionTarget) =>
      call<ReactionDetails>('GET', `${message(scopeId, messageId)}/reactions/details`, {
        query: { ...target },
      }),

    /** The message's reactions after the change, or null when the answer holds none. */
    addReaction: async (scopeId: string, messageId: string, target: ReactionTarget) =>
      readReactions(await call<unknown>('PUT', ownReaction(scopeId, messageId), { body: target })),

    removeReaction: async (scopeId: string, messageId: string, target: ReactionTarget) =>
      readReactions(
        await call<unknown>('DELETE', ownReaction(scopeId, messageId), { body: target }),
      ),
  };
}
