// The draft of a message editor: the text as the user sees it ("@" + label for mentions), the spans
// that say which "@label" texts are real mentions, and the way both become the wire text with tokens.
// Pure: the hook and the views decide when each step runs.
import type { Role, ServerMember } from '../../core/records';

export type MentionType = 'user' | 'role';

export interface MentionTarget {
  id: string;
  type: MentionType;
  /** Without the "@". */
  label: string;
}

/** Where "@" + label sits in the display text: `start` at the "@", `end` just after the label. */
export interface MentionSpan extends MentionTarget {
  start: number;
  end: number;
}

export interface Draft {
  text: string;
  /** Sorted by `start`. */
  spans: MentionSpan[];
}

/** The "@" being typed: the text after it up to the caret, and the range a suggestion replaces. */
export interface MentionQuery {
  query: string;
  start: number;
  end: number;
}

export interface MentionSuggestionLists {
  users: ServerMember[];
  roles: Role[];
}

export const MAX_USER_SUGGESTIONS = 8;
export const MAX_ROLE_SUGGESTIONS_EMPTY = 8;
export const MAX_ROLE_SUGGESTIONS = 5;

// "@" at the start or after white space or an opening bracket, so "mail@host" suggests nothing.
const QUERY_BEFORE_CARET = /(^|[\s([{])@([^\s@]*)$/;
const MENTION_TOKEN = /<@(&?)([0-9a-f-]{36})>/gi;

export function findMentionQuery(text: string, caret: number): MentionQuery | null {
  if (caret < 0 || caret > text.length) return null;
  const match = QUERY_BEFORE_CARET.exec(text.slice(0, caret));
  if (!match) return null;
  const query = match[2] ?? '';
  return { query, start: caret - query.length - 1, end: caret };
}

function nonBlank(text: string | null | undefined): string | null {
  return text && text.trim() !== '' ? text : null;
}

/** What a member's mention reads: nickname, else display name. */
export function memberLabel(member: ServerMember): string {
  return nonBlank(member.nickname) ?? member.displayName;
}

export interface SuggestionSource {
  members: readonly ServerMember[];
  roles: readonly Role[];
  /** The signed-in user, never suggested. */
  selfId: string | null;
  lowerCase: (text: string) => string;
  compare: (a: string, b: string) => number;
}

export function suggestMentions(source: SuggestionSource, query: string): MentionSuggestionLists {
  const wanted = source.lowerCase(query);
  const startsWanted = (text: string | null) =>
    text !== null && source.lowerCase(text).startsWith(wanted);

  const users =
    wanted === ''
      ? []
      : source.members
          .filter(
            (member) =>
              member.userId !== source.selfId &&
              member.mentionsEnabled &&
              (startsWanted(member.nickname) ||
                startsWanted(member.displayName) ||
                startsWanted(member.username)),
          )
          .sort((a, b) => source.compare(memberLabel(a), memberLabel(b)))
          .slice(0, MAX_USER_SUGGESTIONS);

  const roles = source.roles
    .filter((role) => role.mentionable && !role.isSystemDefault && startsWanted(role.name))
    .sort((a, b) => b.position - a.position || source.compare(a.name, b.name))
    .slice(0, wanted === '' ? MAX_ROLE_SUGGESTIONS_EMPTY : MAX_ROLE_SUGGESTIONS);

  return { users, roles };
}

/** Users first, then roles: the order the keyboard walks. */
export function flattenSuggestions(lists: MentionSuggestionLists): MentionTarget[] {
  return [
    ...lists.users.map((member) => ({
      id: member.userId,
      type: 'user' as const,
      label: memberLabel(member),
    })),
    ...lists.roles.map((role) => ({ id: role.id, type: 'role' as const, label: role.name })),
  ];
}

const bySpanStart = (a: MentionSpan, b: MentionSpan) => a.start - b.start;

/** Replaces the query's range with "@label " and records the mention; the caret goes after the space. */
export function applyMention(
  draft: Draft,
  range: MentionQuery,
  target: MentionTarget,
): Draft & { caret: number } {
  const mention = `@${target.label}`;
  const inserted = `${mention} `;
  const delta = inserted.length - (range.end - range.start);
  const kept = draft.spans
    .filter((span) => span.end <= range.start || span.start >= range.end)
    .map((span) =>
      span.start >= range.end
        ? { ...span, start: span.start + delta, end: span.end + delta }
        : span,
    );
  const added: MentionSpan = { ...target, start: range.start, end: range.start + mention.length };
  return {
    text: draft.text.slice(0, range.start) + inserted + draft.text.slice(range.end),
    spans: [...kept, added].sort(bySpanStart),
    caret: range.start + inserted.length,
  };
}

/**
 * Keeps the spans an edit did not touch. The changed range is what lies between the longest common
 * prefix and suffix of the two texts; a span touching it loses its mention but keeps its text.
 */
export function adjustSpans(
  before: string,
  after: string,
  spans: readonly MentionSpan[],
): MentionSpan[] {
  if (before === after) return [...spans];
  const shorter = Math.min(before.length, after.length);
  let prefix = 0;
  while (prefix < shorter && before[prefix] === after[prefix]) prefix += 1;
  let suffix = 0;
  while (
    suffix < shorter - prefix &&
    before[before.length - 1 - suffix] === after[after.length - 1 - suffix]
  )
    suffix += 1;
  const changedEnd = before.length - suffix;
  const delta = after.length - before.length;
  const adjusted: MentionSpan[] = [];
  for (const span of spans) {
    if (span.end <= prefix) adjusted.push(span);
    else if (span.start >= changedEnd)
      adjusted.push({ ...span, start: span.start + delta, end: span.end + delta });
  }
  return adjusted;
}

export function mentionToken(target: Pick<MentionTarget, 'id' | 'type'>): string {
  return target.type === 'user' ? `<@${target.id}>` : `<@&${target.id}>`;
}

/** The wire text: every span's "@label" becomes its token; overlapping or outlying spans are skipped. */
export function encodeDraft(draft: Draft): string {
  let encoded = '';
  let position = 0;
  for (const span of [...draft.spans].sort(bySpanStart)) {
    if (span.start < position || span.end > draft.text.length) continue;
    encoded += draft.text.slice(position, span.start) + mentionToken(span);
    position = span.end;
  }
  return encoded + draft.text.slice(position);
}

/** Label of a token's user or role, with the fallback word when it is not known here. */
export type MentionLabelOf = (type: MentionType, id: string) => string;

/** Stored content back to a draft: tokens read "@label" and become spans again. */
export function decodeContent(content: string, labelOf: MentionLabelOf): Draft {
  let text = '';
  let position = 0;
  const spans: MentionSpan[] = [];
  for (const match of content.matchAll(MENTION_TOKEN)) {
    const [token, ampersand = '', id = ''] = match;
    const type: MentionType = ampersand === '' ? 'user' : 'role';
    const label = labelOf(type, id);
    text += content.slice(position, match.index);
    spans.push({ id, type, label, start: text.length, end: text.length + 1 + label.length });
    text += `@${label}`;
    position = match.index + token.length;
  }
  return { text: text + content.slice(position), spans };
}
