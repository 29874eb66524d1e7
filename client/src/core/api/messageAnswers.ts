// Answers that the service may send in more than one shape, read into the one shape the views use.
import { isJsonArray, isJsonObject } from '../records';
import type { Message, MessageSearchHit, MessageSearchPage, ReactionSummary } from '../records';

function listIn(value: unknown, ...members: string[]): unknown[] | null {
  if (isJsonArray(value)) return value;
  if (!isJsonObject(value)) return null;
  for (const member of members) {
    const candidate = value[member];
    if (isJsonArray(candidate)) return candidate;
  }
  return null;
}

function isMessage(value: unknown): value is Message {
  return isJsonObject(value) && typeof value.id === 'string';
}

/** A message answer that may be empty (pin, unpin). */
export function readMessageOrNothing(data: unknown): Message | null {
  return isMessage(data) ? data : null;
}

/** Pins: a list of messages, or an object with `messages` or `items`. */
export function readPins(data: unknown): Message[] {
  return (listIn(data, 'messages', 'items') ?? []).filter(isMessage);
}

function readSearchHit(item: unknown): MessageSearchHit | null {
  if (isJsonObject(item) && isMessage(item.message)) {
    const excerpt =
      typeof item.excerpt === 'string' && item.excerpt.trim() !== '' ? item.excerpt : null;
    return { message: item.message, excerpt };
  }
  return isMessage(item) ? { message: item, excerpt: null } : null;
}

function firstString(value: Record<string, unknown>, ...members: string[]): string | null {
  for (const member of members) {
    const candidate = value[member];
    if (typeof candidate === 'string') return candidate;
  }
  return null;
}

/**
 * Search pages: {messages, beforeMessageId}; a plain list (no next page); or an object with
 * `results`, `messages` or `items` and a cursor in `nextCursor`, `beforeMessageId` or `cursor`.
 * Items without a usable message are dropped.
 */
export function readSearchPage(data: unknown): MessageSearchPage {
  const items = listIn(data, 'results', 'messages', 'items') ?? [];
  const hits = items.map(readSearchHit).filter((hit) => hit !== null);
  const nextCursor = isJsonObject(data)
    ? firstString(data, 'nextCursor', 'beforeMessageId', 'cursor')
    : null;
  return { hits, nextCursor };
}

/** The reactions of a reaction change, or null when the answer has no list (the caller then works
 * out the change itself). */
export function readReactions(data: unknown): ReactionSummary[] | null {
  const reactions = isJsonObject(data) ? data.reactions : undefined;
  return isJsonArray(reactions) ? (reactions as ReactionSummary[]) : null;
}
