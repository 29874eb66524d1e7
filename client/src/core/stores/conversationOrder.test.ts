import { describe, expect, it } from 'vitest';
import { orderConversationSummaries } from './conversationOrder';
import { aSummary, ids } from './fixtures.testkit';

describe('conversation order', () => {
  it('sorts by the last message, else the last change, newest first', () => {
    const ordered = orderConversationSummaries([
      aSummary({ id: 'old-message', lastMessageAt: '2026-01-01T09:00:00Z' }),
      aSummary({ id: 'new-group', updatedAt: '2026-01-03T00:00:00Z' }),
      aSummary({ id: 'new-message', lastMessageAt: '2026-01-02T12:00:00Z' }),
      // An old message wins over a recent change: the message time is what counts.
      aSummary({
        id: 'renamed',
        lastMessageAt: '2026-01-01T08:00:00Z',
        updatedAt: '2026-01-05T00:00:00Z',
      }),
    ]);
    expect(ids(ordered)).toEqual(['new-group', 'new-message', 'old-message', 'renamed']);
  });

  it('compares instants, not texts, and puts unreadable times last in their order', () => {
    const ordered = orderConversationSummaries([
      aSummary({ id: 'broken-1', lastMessageAt: 'not a time' }),
      aSummary({ id: 'utc', lastMessageAt: '2026-01-01T10:00:00Z' }),
      aSummary({ id: 'offset', lastMessageAt: '2026-01-01T11:30:00+02:00' }),
      aSummary({ id: 'broken-2', lastMessageAt: '' }),
    ]);
    expect(ids(ordered)).toEqual(['utc', 'offset', 'broken-1', 'broken-2']);
  });
});
