import { describe, expect, it } from 'vitest';
import { formatTimeSince } from './timeSince';

const NOW = Date.parse('2026-06-15T12:00:00Z');

describe('time since', () => {
  it.each([
    ['2026-06-15T11:59:40Z', 'en', 'now'],
    ['2026-06-15T09:00:00Z', 'en', '3 hours ago'],
    ['2026-06-14T10:00:00Z', 'en', 'yesterday'],
    ['2026-03-01T12:00:00Z', 'en', '3 months ago'],
    // 364 days is not yet a year.
    ['2025-06-16T12:00:00Z', 'en', '12 months ago'],
    ['2024-06-15T12:00:00Z', 'tr', '2 yıl önce'],
    ['not a date', 'en', 'now'],
  ] as const)('since %s in %s reads "%s"', (joinedAt, language, text) => {
    expect(formatTimeSince(joinedAt, NOW, language)).toBe(text);
  });
});
