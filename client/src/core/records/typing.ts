/** Someone typing in a channel or a conversation. */
export interface TypingEntry {
  /** The channel id, or the conversation id for conversation typing. */
  channelId: string;
  userId: string;
  username: string;
  displayName: string;
}
