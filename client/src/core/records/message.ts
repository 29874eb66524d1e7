export interface ReplyReference {
  authorId: string;
  authorDisplayName: string;
  authorAvatarUrl: string | null;
  content: string;
  isDeleted: boolean;
}

export interface ForwardOrigin {
  channelName: string;
  authorDisplayName: string;
}

export interface MessageAttachment {
  id: string;
  fileName: string;
  /** Media type; `audio/` types play inline. */
  contentType: string;
  sizeBytes: number;
  url: string;
  isImage: boolean;
}

export interface CustomEmojiRef {
  id: string;
  name: string;
  imageUrl: string;
}

export interface ReactionSummary {
  key: string;
  kind: 'unicode' | 'custom';
  unicodeEmoji: string | null;
  customEmoji: CustomEmojiRef | null;
  count: number;
  reactedByCurrentUser: boolean;
}

export interface PollOption {
  id: string;
  label: string;
  voteCount: number;
  votedByCurrentUser: boolean;
}

export interface Poll {
  question: string;
  options: PollOption[];
  multipleChoice: boolean;
  closesAt: string | null;
  isClosed: boolean;
  totalVoters: number;
}

export interface LinkPreview {
  url: string;
  siteName: string | null;
  title: string | null;
  description: string | null;
  imageUrl: string | null;
}

/** What channel and conversation messages share. */
export interface MessageBase {
  id: string;
  authorId: string;
  authorUsername: string;
  authorDisplayName: string;
  authorAvatarUrl: string | null;
  /** Text with mention tokens inside. */
  content: string;
  createdAt: string;
  editedAt: string | null;
  pinnedAt: string | null;
  isDeleted: boolean;
  replyTo: ReplyReference | null;
  forwardedFrom: ForwardOrigin | null;
  attachments: MessageAttachment[];
  reactions: ReactionSummary[];
  poll: Poll | null;
  linkPreview: LinkPreview | null;
}

export interface Message extends MessageBase {
  channelId: string;
}

export interface ConversationMessage extends MessageBase {
  conversationId: string;
}

/** The author fields a profile change patches into messages. */
export type AuthorProfileFields = Partial<
  Pick<MessageBase, 'authorDisplayName' | 'authorAvatarUrl' | 'authorUsername'>
>;

export type JumpSource = 'notification' | 'reply';

export interface JumpTarget {
  serverId?: string;
  channelId: string;
  messageId: string;
  source: JumpSource;
}
