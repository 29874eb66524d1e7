import { describe, expect, it } from 'vitest';
import { compareText, lowerCase } from '../../core/i18n';
import type { Role } from '../../core/records';
import { aMember } from '../../core/stores/fixtures.testkit';
import {
  adjustSpans,
  applyMention,
  decodeContent,
  encodeDraft,
  findMentionQuery,
  suggestMentions,
} from './draftEditor';
import type { MentionSpan, SuggestionSource } from './draftEditor';

const ADA = '00000000-0000-4000-8000-00000000000a';
const MODS = 'aaaaaaaa-0000-4000-8000-000000000001';

function aRole(id: string, name: string, position: number, fields: Partial<Role> = {}): Role {
  return {
    id,
    name,
    colorHex: null,
    position,
    permissions: [],
    displaySeparately: false,
    mentionable: true,
    isSystemDefault: false,
    memberCount: 0,
    ...fields,
  };
}

const adaSpan: MentionSpan = { id: ADA, type: 'user', label: 'Ada', start: 3, end: 7 };

describe('mention query', () => {
  it.each([
    ['hi @ad', 6, { query: 'ad', start: 3, end: 6 }],
    ['@', 1, { query: '', start: 0, end: 1 }],
    ['(@ad', 4, { query: 'ad', start: 1, end: 4 }],
    ['line\n@x', 7, { query: 'x', start: 5, end: 7 }],
    ['mail@host', 9, null],
    ['hi @ad', 2, null],
    ['hi @ad x', 8, null],
    ['hi @@ad', 7, null],
  ])('%j with the caret at %i', (text, caret, expected) => {
    expect(findMentionQuery(text, caret)).toEqual(expected);
  });
});

describe('mention suggestions', () => {
  const source = (language: 'en' | 'tr' = 'en'): SuggestionSource => ({
    members: [
      aMember('me', { displayName: 'Adam' }),
      aMember('u-zed', { displayName: 'Zed', username: 'adz' }),
      aMember('u-ayla', { displayName: 'Ayla', nickname: 'Adalet' }),
      aMember('u-quiet', { displayName: 'Adrian', mentionsEnabled: false }),
      aMember('u-irmak', { displayName: 'Irmak' }),
    ],
    roles: [
      aRole('everyone', '@everyone', 0, { isSystemDefault: true }),
      aRole('r-low', 'Admins', 1),
      aRole(MODS, 'Mods', 5),
      aRole('r-hidden', 'Announcers', 9, { mentionable: false }),
      aRole('r-high', 'Artists', 7),
    ],
    selfId: 'me',
    lowerCase: (text) => lowerCase(text, language),
    compare: (a, b) => compareText(a, b, language),
  });

  it('matches users by the start of nickname, display name or username, sorted by label', () => {
    const { users, roles } = suggestMentions(source(), 'AD');
    // Self and members who turned mentions off are never offered.
    expect(users.map((member) => member.userId)).toEqual(['u-ayla', 'u-zed']);
    expect(roles.map((role) => role.id)).toEqual(['r-low']);
  });

  it('offers no users but every mentionable role, highest first, for an empty query', () => {
    const { users, roles } = suggestMentions(source(), '');
    expect(users).toEqual([]);
    expect(roles.map((role) => role.id)).toEqual(['r-high', MODS, 'r-low']);
  });

  it.each([
    ['en', 'i', ['u-irmak']],
    ['tr', 'i', []],
    ['tr', 'ı', ['u-irmak']],
  ] as const)('lower-cases in the active language (%s, "%s")', (language, query, expected) => {
    const ids = suggestMentions(source(language), query).users.map((member) => member.userId);
    expect(ids).toEqual(expected);
  });

  it('keeps at most 8 users and 5 roles for a query, 8 roles without one', () => {
    const many = source();
    many.members = Array.from({ length: 12 }, (_, index) =>
      aMember(`u${String(index)}`, { displayName: `Ana ${String(index)}` }),
    );
    many.roles = Array.from({ length: 12 }, (_, index) => aRole(`r${String(index)}`, 'Ax', index));
    expect(suggestMentions(many, 'a').users).toHaveLength(8);
    expect(suggestMentions(many, 'a').roles).toHaveLength(5);
    expect(suggestMentions(many, '').roles).toHaveLength(8);
  });
});

describe('applying a mention', () => {
  it('replaces the query with "@label ", shifts later spans and drops overlapping ones', () => {
    const later: MentionSpan = { id: MODS, type: 'role', label: 'Mods', start: 8, end: 13 };
    const applied = applyMention(
      { text: 'hi @ad, @Mods', spans: [later] },
      { query: 'ad', start: 3, end: 6 },
      { id: ADA, type: 'user', label: 'Ada' },
    );
    expect(applied.text).toBe('hi @Ada , @Mods');
    expect(applied.caret).toBe(8);
    expect(applied.spans).toEqual([adaSpan, { ...later, start: 10, end: 15 }]);
    expect(encodeDraft(applied)).toBe(`hi <@${ADA}> , <@&${MODS}>`);
  });
});

describe('span adjustment on edits', () => {
  it.each([
    ['typing after the mention keeps it', 'hi @Ada', 'hi @Ada!', [adaSpan]],
    [
      'typing before the mention shifts it',
      'hi @Ada',
      'oh hi @Ada',
      [{ ...adaSpan, start: 6, end: 10 }],
    ],
    ['deleting a character inside drops it', 'hi @Ada x', 'hi @Aa x', []],
    ['deleting one of a doubled letter drops it', 'hi @Add', 'hi @Ad', []],
    ['replacing across the mention drops it', 'hi @Ada', 'hi', []],
  ])('%s', (_case, before, after, expected) => {
    expect(adjustSpans(before, after, [adaSpan])).toEqual(expected);
  });

  it('sends a mention broken by an edit as plain text', () => {
    const text = 'hi @Aa';
    expect(encodeDraft({ text, spans: adjustSpans('hi @Ada', text, [adaSpan]) })).toBe(text);
  });
});

describe('encoding and decoding', () => {
  it('skips spans that overlap an earlier one or run past the text', () => {
    const overlapping: MentionSpan = { id: MODS, type: 'role', label: 'da', start: 5, end: 8 };
    const outside: MentionSpan = { id: MODS, type: 'role', label: 'X', start: 6, end: 20 };
    expect(encodeDraft({ text: 'hi @Ada', spans: [overlapping, adaSpan, outside] })).toBe(
      `hi <@${ADA}>`,
    );
  });

  it('turns tokens into labels and spans that encode back to the same content', () => {
    const content = `<@&${MODS}> ping <@${ADA}> and <@${MODS.replace('a', 'b')}>`;
    const labels: Record<string, string> = { [ADA]: 'Ada', [MODS]: 'Mods' };
    const draft = decodeContent(content, (type, id) => labels[id] ?? `${type}?`);
    expect(draft.text).toBe('@Mods ping @Ada and @user?');
    expect(draft.spans.map(({ start, end }) => [start, end])).toEqual([
      [0, 5],
      [11, 15],
      [20, 26],
    ]);
    expect(encodeDraft(draft)).toBe(content);
  });
});
