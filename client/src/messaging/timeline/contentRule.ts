// How message text splits into plain text, mention tokens, web links and @everyone/@here pills.
// Pure: the views decide labels, colours and what a click does.

export type ContentSegment =
  | { kind: 'text'; text: string }
  | { kind: 'userMention'; userId: string; token: string }
  | { kind: 'roleMention'; roleId: string; token: string }
  | { kind: 'link'; url: string }
  | { kind: 'broadcast'; target: 'everyone' | 'here'; text: string };

export interface ContentRuleOptions {
  /** Off in conversations: there mention tokens stay as they are written. */
  mentions?: boolean;
}

const MENTION_TOKEN = /<@(&?)([0-9a-f-]{36})>/gi;
const WEB_ADDRESS = /\bhttps?:\/\/[^\s<]+/gi;
const BROADCAST = /(?<![\w@])@(everyone|here)(?!\w)/gi;
const TRAILING_PUNCTUATION = /[.,!?;:]+$/;

type Piece = ContentSegment | string;

/** Replaces each string piece by what `split` makes of it; finished segments pass through. */
function refine(pieces: Piece[], split: (text: string) => Piece[]): Piece[] {
  return pieces.flatMap((piece) => (typeof piece === 'string' ? split(piece) : [piece]));
}

/** The matches of `pattern` become segments, the text between them stays a string piece. */
function splitAt(
  text: string,
  pattern: RegExp,
  toPieces: (match: RegExpExecArray) => Piece[],
): Piece[] {
  const pieces: Piece[] = [];
  let last = 0;
  for (const match of text.matchAll(pattern)) {
    pieces.push(text.slice(last, match.index));
    pieces.push(...toPieces(match));
    last = match.index + match[0].length;
  }
  pieces.push(text.slice(last));
  return pieces;
}

export type MentionSegment = Extract<ContentSegment, { kind: 'userMention' | 'roleMention' }>;

function mentionFrom(token: string, ampersand: string, id: string): MentionSegment {
  return ampersand === ''
    ? { kind: 'userMention', userId: id, token }
    : { kind: 'roleMention', roleId: id, token };
}

function mentionOf(match: RegExpExecArray): Piece[] {
  const [token, ampersand = '', id = ''] = match;
  return [mentionFrom(token, ampersand, id)];
}

function count(text: string, character: string): number {
  return text.split(character).length - 1;
}

/**
 * Sentence punctuation after an address is not part of it, nor is a closing parenthesis that closes
 * text around the address rather than one inside it ("(see https://example.com/a_(b))").
 */
function trimWebAddress(candidate: string): string {
  let address = candidate;
  for (;;) {
    const withoutPunctuation = address.replace(TRAILING_PUNCTUATION, '');
    const unbalanced =
      withoutPunctuation.endsWith(')') &&
      count(withoutPunctuation, ')') > count(withoutPunctuation, '(');
    const next = unbalanced ? withoutPunctuation.slice(0, -1) : withoutPunctuation;
    if (next === address) return address;
    address = next;
  }
}

function isWebUrl(address: string): boolean {
  try {
    const { protocol } = new URL(address);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

function linkOf(match: RegExpExecArray): Piece[] {
  const address = trimWebAddress(match[0]);
  const rest = match[0].slice(address.length);
  return isWebUrl(address) ? [{ kind: 'link', url: address }, rest] : [match[0]];
}

function broadcastOf(match: RegExpExecArray): Piece[] {
  const [text, word = ''] = match;
  const target = word.toLowerCase() === 'here' ? 'here' : 'everyone';
  return [{ kind: 'broadcast', target, text }];
}

/** Adjacent text pieces joined, empty ones dropped. */
function settle(pieces: Piece[]): ContentSegment[] {
  const segments: ContentSegment[] = [];
  for (const piece of pieces) {
    if (piece === '') continue;
    const previous = segments.at(-1);
    if (typeof piece !== 'string') segments.push(piece);
    else if (previous?.kind === 'text') previous.text += piece;
    else segments.push({ kind: 'text', text: piece });
  }
  return segments;
}

export function splitContent(content: string, options: ContentRuleOptions = {}): ContentSegment[] {
  let pieces: Piece[] = [content];
  if (options.mentions ?? true)
    pieces = refine(pieces, (text) => splitAt(text, MENTION_TOKEN, mentionOf));
  pieces = refine(pieces, (text) => splitAt(text, WEB_ADDRESS, linkOf));
  pieces = refine(pieces, (text) => splitAt(text, BROADCAST, broadcastOf));
  return settle(pieces);
}

export const QUOTE_LENGTH = 72;

export type MentionTokenLabel = (mention: MentionSegment) => string;

/**
 * The one-line excerpt of a quoted message: mention tokens read "@" + label, whitespace runs become
 * one space, and the text is cut to 72 characters (whole characters, so an emoji is never halved).
 */
export function quoteText(content: string, labelOf: MentionTokenLabel | null): string {
  const readable = labelOf
    ? content.replace(
        MENTION_TOKEN,
        (token, ampersand: string, id: string) => `@${labelOf(mentionFrom(token, ampersand, id))}`,
      )
    : content;
  const collapsed = readable.replace(/\s+/g, ' ').trim();
  return Array.from(collapsed).slice(0, QUOTE_LENGTH).join('');
}
