// How the channel timeline marks its rows: where an author's group starts, which messages are new to
// the reader, and where the "New" divider goes.
import type { Message } from '../../core/records';

/** A message further apart from its predecessor than this starts a new group. */
export const GROUP_WINDOW_MS = 300_000;

function timeOf(text: string | null | undefined): number {
  return text ? Date.parse(text) : Number.NaN;
}

/** Avatar, name and time: first of the list, another author, or more than five minutes later. */
export function startsGroup(message: Message, previous: Message | undefined): boolean {
  if (previous?.authorId !== message.authorId) return true;
  const gap = timeOf(message.createdAt) - timeOf(previous.createdAt);
  // Unreadable times cannot prove the two belong together.
  return !Number.isFinite(gap) || gap > GROUP_WINDOW_MS;
}

export interface UnreadMarkers {
  ownUserId: string | null;
  /** When the reader joined the server; messages before it were never theirs to read. */
  joinedAt: string | null;
  firstUnreadMessageId: string | null;
  firstUnreadAt: string | null;
}

export function isUnreadRecent(message: Message, markers: UnreadMarkers): boolean {
  if (message.authorId === markers.ownUserId) return false;
  const created = timeOf(message.createdAt);
  if (!Number.isFinite(created)) return false;
  const joined = timeOf(markers.joinedAt);
  if (Number.isFinite(joined) && created <= joined) return false;
  if (message.id === markers.firstUnreadMessageId) return true;
  const firstUnread = timeOf(markers.firstUnreadAt);
  return Number.isFinite(firstUnread) && created > firstUnread;
}

export interface TimelineRowMarks {
  showHeader: boolean;
  unreadRecent: boolean;
  /** The "New" divider is drawn before this row. */
  dividerBefore: boolean;
}

/** The marks of every row, in list order. */
export function markRows(messages: readonly Message[], markers: UnreadMarkers): TimelineRowMarks[] {
  const unread = messages.map((message) => isUnreadRecent(message, markers));
  return messages.map((message, index) => ({
    showHeader: startsGroup(message, messages[index - 1]),
    unreadRecent: unread[index] ?? false,
    dividerBefore: (unread[index] ?? false) && !(unread[index - 1] ?? false),
  }));
}
