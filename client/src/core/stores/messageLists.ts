// The list operations channel and conversation messages share. Lists are oldest first and hold each
// message id once: the own send result and its hub copy, or two overlapping history pages, meet here.
import type { AuthorProfileFields, MessageBase, ReactionSummary } from '../records';
import { mapItems, mergeGiven } from './keyedMaps';

function uniqueNewer<T extends MessageBase>(existing: T[], incoming: T[]): T[] {
  const seen = new Set(existing.map((message) => message.id));
  return incoming.filter((message) => {
    if (seen.has(message.id)) return false;
    seen.add(message.id);
    return true;
  });
}

/** The given messages not yet in the list, placed before the existing ones. */
export function prependUnique<T extends MessageBase>(existing: T[], older: T[]): T[] {
  const fresh = uniqueNewer(existing, older);
  return fresh.length === 0 ? existing : [...fresh, ...existing];
}

/** Appends the message unless a message with its id is present. */
export function appendUnique<T extends MessageBase>(existing: T[], message: T): T[] {
  return existing.some((entry) => entry.id === message.id) ? existing : [...existing, message];
}

export function replaceById<T extends MessageBase>(existing: T[], message: T): T[] {
  return mapItems(existing, (entry) => (entry.id === message.id ? message : entry));
}

export function withReactions<T extends MessageBase>(
  existing: T[],
  messageId: string,
  reactions: ReactionSummary[],
): T[] {
  return mapItems(existing, (entry) => (entry.id === messageId ? { ...entry, reactions } : entry));
}

export function removeById<T extends MessageBase>(existing: T[], messageId: string): T[] {
  return existing.some((entry) => entry.id === messageId)
    ? existing.filter((entry) => entry.id !== messageId)
    : existing;
}

/**
 * A message with an author's new profile: the author fields of the user's own messages, and the
 * quoted author's name and avatar of replies to the user.
 */
export function withAuthorProfile<T extends MessageBase>(
  message: T,
  userId: string,
  fields: AuthorProfileFields,
): T {
  let next = message.authorId === userId ? mergeGiven(message, fields as Partial<T>) : message;
  const reply = message.replyTo;
  if (reply?.authorId === userId) {
    const replyTo = mergeGiven(reply, {
      authorDisplayName: fields.authorDisplayName,
      authorAvatarUrl: fields.authorAvatarUrl,
    });
    if (replyTo !== reply) next = { ...next, replyTo };
  }
  return next;
}

export function listWithAuthorProfile<T extends MessageBase>(
  existing: T[],
  userId: string,
  fields: AuthorProfileFields,
): T[] {
  return mapItems(existing, (message) => withAuthorProfile(message, userId, fields));
}

/**
 * Lays the newest messages (oldest first, contiguous up to now) over the list without moving what the
 * reader sees: known ids take their fresh copies, ids missing between the first and last shared ones
 * were deleted meanwhile, newer ones follow in order. Messages the list gained after the request left
 * (a hub copy, the own send result) stay at the end. Null when the two share no message.
 */
export function mergeNewest<T extends MessageBase>(existing: T[], newest: T[]): T[] | null {
  const fresh = new Map(newest.map((message) => [message.id, message]));
  const firstShared = existing.findIndex((message) => fresh.has(message.id));
  if (firstShared < 0) return null;
  let lastShared = existing.length - 1;
  while (!fresh.has(existing[lastShared]?.id ?? '')) lastShared -= 1;
  const lastSharedId = existing[lastShared]?.id;
  const known = new Set(existing.map((message) => message.id));
  const tailStart = newest.findIndex((message) => message.id === lastSharedId) + 1;
  return [
    ...existing.slice(0, firstShared),
    ...existing
      .slice(firstShared, lastShared + 1)
      .flatMap((message) => fresh.get(message.id) ?? []),
    ...newest.slice(tailStart).filter((message) => !known.has(message.id)),
    ...existing.slice(lastShared + 1),
  ];
}
