import type { CustomEmojiRef } from './message';

/** Which emoji a reaction request is about. */
export type ReactionTarget = { unicodeEmoji: string } | { customEmojiId: string };

export interface ReactionUser {
  userId: string;
  displayName: string;
  username: string;
  avatarUrl: string | null;
  isCurrentUser: boolean;
}

export interface ReactionDetailsEntry {
  key: string;
  kind: 'unicode' | 'custom';
  unicodeEmoji: string | null;
  customEmoji: CustomEmojiRef | null;
  users: ReactionUser[];
}

export interface ReactionDetails {
  reactions: ReactionDetailsEntry[];
}
