import { describe, expect, it } from 'vitest';
import { aMessage } from '../../core/stores/fixtures.testkit';
import { isUnreadRecent, markRows, startsGroup } from './timelineRules';
import type { UnreadMarkers } from './timelineRules';

const at = (seconds: number) => new Date(Date.UTC(2026, 0, 1, 10, 0, seconds)).toISOString();

describe('grouping', () => {
  it.each([
    ['the same author 300 s later stays in the group', 'u1', 300, false],
    ['the same author 301 s later starts a header', 'u1', 301, true],
    ['another author starts a header at once', 'u2', 1, true],
  ])('%s', (_case, author, seconds, expected) => {
    const previous = aMessage({ id: 'a', authorId: 'u1', createdAt: at(0) });
    const message = aMessage({ id: 'b', authorId: author, createdAt: at(seconds) });
    expect(startsGroup(message, previous)).toBe(expected);
  });

  it('gives the first message of the list a header', () => {
    expect(startsGroup(aMessage({ id: 'a' }), undefined)).toBe(true);
  });
});

describe('unread-recent', () => {
  const markers: UnreadMarkers = {
    ownUserId: 'me',
    joinedAt: at(10),
    firstUnreadMessageId: 'first',
    firstUnreadAt: at(100),
  };

  it.each([
    [
      'the first unread id even when not after firstUnreadAt',
      { id: 'first', createdAt: at(50) },
      true,
    ],
    ['a message after firstUnreadAt', { id: 'x', createdAt: at(101) }, true],
    [
      'a message at firstUnreadAt that is not the first unread id',
      { id: 'x', createdAt: at(100) },
      false,
    ],
    ["the reader's own message", { id: 'first', authorId: 'me', createdAt: at(200) }, false],
    ['a message from before the reader joined', { id: 'first', createdAt: at(5) }, false],
    ['a message with an unreadable time', { id: 'first', createdAt: 'soon' }, false],
  ])('%s', (_case, fields, expected) => {
    expect(isUnreadRecent(aMessage({ authorId: 'u1', ...fields }), markers)).toBe(expected);
  });

  it('counts nothing as unread without markers, and ignores an unknown join time', () => {
    const none = {
      ownUserId: 'me',
      joinedAt: null,
      firstUnreadMessageId: null,
      firstUnreadAt: null,
    };
    expect(isUnreadRecent(aMessage({ id: 'x', createdAt: at(500) }), none)).toBe(false);
    expect(
      isUnreadRecent(aMessage({ id: 'x', createdAt: at(500) }), { ...none, firstUnreadAt: at(1) }),
    ).toBe(true);
  });
});

describe('divider placement', () => {
  it("draws a divider before each run of unread messages the reader's own messages interrupt", () => {
    const markers = {
      ownUserId: 'me',
      joinedAt: null,
      firstUnreadMessageId: null,
      firstUnreadAt: at(10),
    };
    const rows = markRows(
      [
        aMessage({ id: 'old', authorId: 'u1', createdAt: at(5) }),
        aMessage({ id: 'n1', authorId: 'u1', createdAt: at(20) }),
        aMessage({ id: 'n2', authorId: 'u2', createdAt: at(30) }),
        aMessage({ id: 'own', authorId: 'me', createdAt: at(40) }),
        aMessage({ id: 'n3', authorId: 'u2', createdAt: at(50) }),
      ],
      markers,
    );
    expect(rows.map((row) => row.dividerBefore)).toEqual([false, true, false, false, true]);
    expect(rows.map((row) => row.showHeader)).toEqual([true, false, true, true, true]);
  });

  it('puts the divider before the first row when the list starts unread', () => {
    const markers = {
      ownUserId: 'me',
      joinedAt: null,
      firstUnreadMessageId: 'a',
      firstUnreadAt: null,
    };
    expect(markRows([aMessage({ id: 'a' })], markers)[0]?.dividerBefore).toBe(true);
  });
});
