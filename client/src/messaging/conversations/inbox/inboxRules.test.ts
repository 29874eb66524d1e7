import { describe, expect, it } from 'vitest';
import { lowerCase } from '../../../core/i18n';
import {
  aConversationMessage,
  aNotification,
  aSummary,
} from '../../../core/stores/fixtures.testkit';
import {
  formatActivityTime,
  lastMessageLine,
  matchesQuery,
  passesFilter,
  unreadByConversation,
} from './inboxRules';

function withLast(content: string, authorDisplayName = 'Bo') {
  return aSummary({
    id: 'c1',
    lastMessage: aConversationMessage({ id: 'm1', content, authorDisplayName }),
  });
}

describe('last-message line', () => {
  // "Bo: " is four characters, so the content makes up the rest of the line's length.
  it.each([
    ['56 characters stay whole', 'x'.repeat(52), `Bo: ${'x'.repeat(52)}`],
    ['57 become 55 and an ellipsis', 'x'.repeat(53), `Bo: ${'x'.repeat(51)}…`],
    ['white space runs collapse', '  a \n\t b  ', 'Bo: a b'],
    [
      'the cut drops trailing space',
      `${'x'.repeat(50)} ${'y'.repeat(10)}`,
      `Bo: ${'x'.repeat(50)}…`,
    ],
    ['emoji count as one character', '😀'.repeat(53), `Bo: ${'😀'.repeat(51)}…`],
  ])('%s', (_, content, line) => {
    expect(lastMessageLine(withLast(content))).toBe(line);
  });

  it('is null without a message', () => {
    expect(lastMessageLine(aSummary({ id: 'c1' }))).toBeNull();
  });
});

describe('search and filter', () => {
  const summary = withLast('TOPLANTI İSTANBUL');

  it.each([
    ['en', 'crew', true],
    ['en', '  CREW  ', true],
    ['en', 'nobody', false],
    ['en', '', true],
    // Turkish lower-cases "I" to "ı" and "İ" to "i"; English gives "i" and "i" with a dot above.
    ['tr', 'toplantı', true],
    ['en', 'toplantı', false],
    ['tr', 'istanbul', true],
    ['en', 'istanbul', false],
  ] as const)('in %s, %j matches: %s', (language, query, expected) => {
    const lower = (text: string) => lowerCase(text, language);
    expect(matchesQuery(summary, 'Crew', query, lower)).toBe(expected);
  });

  it('filters by kind', () => {
    const direct = aSummary({ id: 'd', type: 'direct' });
    const group = aSummary({ id: 'g', type: 'group' });
    const kept = (filter: 'all' | 'direct' | 'group') =>
      [direct, group].filter((entry) => passesFilter(entry, filter)).map((entry) => entry.id);
    expect([kept('all'), kept('direct'), kept('group')]).toEqual([['d', 'g'], ['d'], ['g']]);
  });
});

describe('inbox details', () => {
  it('counts unread notifications per conversation', () => {
    const counts = unreadByConversation([
      aNotification({ id: 'n1', conversationId: 'c1' }),
      aNotification({ id: 'n2', conversationId: 'c1' }),
      aNotification({ id: 'n3', conversationId: 'c1', isRead: true }),
      aNotification({ id: 'n4', channelId: 'ch1' }),
    ]);
    expect([...counts]).toEqual([['c1', 2]]);
  });

  it('shows no time for one it cannot read', () => {
    const format = (value: string) => `formatted ${value}`;
    expect(formatActivityTime('soon', format)).toBe('');
    expect(formatActivityTime('2026-01-01T10:00:00Z', format)).toBe(
      'formatted 2026-01-01T10:00:00Z',
    );
  });
});
