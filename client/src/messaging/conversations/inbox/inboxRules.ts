// What the inbox shows for each conversation and which conversations a search and filter keep.
import type { ConversationSummary, NotificationRecord } from '../../../core/records';

export type InboxFilter = 'all' | 'direct' | 'group';

/** Longer previews are cut to this many characters and an ellipsis. */
const PREVIEW_CUT = 55;
/** A preview up to this long is shown whole: cutting one character to add "…" would gain nothing. */
const PREVIEW_WHOLE = 56;

/** Characters, not UTF-16 units, so an emoji is never split in half. */
function cutPreview(text: string): string {
  const characters = Array.from(text);
  if (characters.length <= PREVIEW_WHOLE) return text;
  return `${characters.slice(0, PREVIEW_CUT).join('').trimEnd()}…`;
}

/** "Author: text" on one short line, or null when the conversation has no message yet. */
export function lastMessageLine(summary: ConversationSummary): string | null {
  const message = summary.lastMessage;
  if (!message) return null;
  const content = message.content.replace(/\s+/g, ' ').trim();
  return cutPreview(`${message.authorDisplayName}: ${content}`);
}

export function passesFilter(summary: ConversationSummary, filter: InboxFilter): boolean {
  return filter === 'all' || summary.type === filter;
}

/**
 * Whether the title or the last message holds the query. `lowerCase` is the active language's, so
 * a Turkish "I" finds "ı".
 */
export function matchesQuery(
  summary: ConversationSummary,
  title: string,
  query: string,
  lowerCase: (text: string) => string,
): boolean {
  const wanted = lowerCase(query.trim());
  if (wanted === '') return true;
  return lowerCase(`${title} ${summary.lastMessage?.content ?? ''}`).includes(wanted);
}

/** The time the inbox shows: the last message's, else the last change's. */
export function activityTimestamp(summary: ConversationSummary): string {
  return summary.lastMessageAt ?? summary.updatedAt;
}

export const DAY_MONTH_TIME: Intl.DateTimeFormatOptions = {
  day: 'numeric',
  month: 'short',
  hour: '2-digit',
  minute: '2-digit',
};

/** Day, short month and time; empty for a time that does not read as one. */
export function formatActivityTime(
  value: string,
  formatDate: (value: string, options: Intl.DateTimeFormatOptions) => string,
): string {
  return Number.isNaN(Date.parse(value)) ? '' : formatDate(value, DAY_MONTH_TIME);
}

/** Conversation id to the number of its unread notifications. */
export function unreadByConversation(
  notifications: readonly NotificationRecord[],
): ReadonlyMap<string, number> {
  const counts = new Map<string, number>();
  for (const record of notifications) {
    if (record.isRead || record.conversationId === null) continue;
    counts.set(record.conversationId, (counts.get(record.conversationId) ?? 0) + 1);
  }
  return counts;
}
