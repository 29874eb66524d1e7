import type { Message, MessageBase } from './message';

/** One page of history, oldest first. */
export interface MessagePage<T extends MessageBase = Message> {
  messages: T[];
  /** Older messages exist. */
  hasMore: boolean;
  /** What to pass as `before` for the next older page. */
  oldestId: string | null;
}

/** The messages around one target, oldest first, the target in the middle. */
export interface MessageContextPage<T extends MessageBase = Message> {
  messages: T[];
  hasOlder: boolean;
  messageId: string;
}

export interface MessageSearchHit {
  message: Message;
  /** The service's excerpt when it sent a non-blank one; otherwise the view derives one. */
  excerpt: string | null;
}

export interface MessageSearchPage {
  hits: MessageSearchHit[];
  /** `beforeMessageId` of the next page; null on the last one. */
  nextCursor: string | null;
}

export interface MessageRevision {
  id: string;
  content: string;
  capturedAt: string;
}

/** The poll fields of a new message. */
export interface PollDraft {
  question: string;
  options: string[];
  multipleChoice: boolean;
  /** Null: no deadline. */
  durationHours: number | null;
}

export interface AttachmentAccessUrl {
  url: string;
}
