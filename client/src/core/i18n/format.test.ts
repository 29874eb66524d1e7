import { describe, expect, it, vi } from 'vitest';
import {
  compareText,
  formatDate,
  formatDateTime,
  formatNumber,
  formatRelativeTime,
  formatTime,
  lowerCase,
} from './format';
import type { Language } from './types';

describe('lower-casing', () => {
  const cases: [Language, string, string][] = [
    ['tr', 'I', 'ı'],
    ['en', 'I', 'i'],
    ['tr', 'İSTANBUL', 'istanbul'],
    ['tr', 'IRMAK', 'ırmak'],
    ['en', 'IRMAK', 'irmak'],
    ['tr', 'ÇAĞRI ŞÖLEN ÜZÜM', 'çağrı şölen üzüm'],
  ];

  it.each(cases)('%s: %s → %s', (language, text, expected) => {
    expect(lowerCase(text, language)).toBe(expected);
  });
});

describe('comparing', () => {
  it.each<Language>(['en', 'tr'])(
    'sorts digit runs as numbers and ignores case (%s)',
    (language) => {
      const sorted = ['room 10', 'Room 2', 'room 1', 'ROOM 21'].sort((a, b) =>
        compareText(a, b, language),
      );
      expect(sorted).toEqual(['room 1', 'Room 2', 'room 10', 'ROOM 21']);
    },
  );

  it.each<[Language, string, string]>([
    ['en', 'resume', 'Résumé'],
    ['tr', 'Ada', 'ada'],
  ])('treats case and accents as equal (%s)', (language, a, b) => {
    expect(compareText(a, b, language)).toBe(0);
  });

  it('follows the Turkish alphabet in Turkish', () => {
    const words = ['Zeynep', 'Çınar', 'Can', 'Deniz'];
    expect([...words].sort((a, b) => compareText(a, b, 'tr'))).toEqual([
      'Can',
      'Çınar',
      'Deniz',
      'Zeynep',
    ]);
  });
});

describe('relative time', () => {
  const now = Date.UTC(2026, 11, 15, 12, 0, 0);
  const ago = (ms: number) => new Date(now - ms).toISOString();
  const SECOND = 1000;
  const MINUTE = 60 * SECOND;
  const HOUR = 60 * MINUTE;
  const DAY = 24 * HOUR;

  const cases: [string, Language, string, string][] = [
    ['59 s ago', 'en', ago(59 * SECOND), 'Just now'],
    ['59 s ahead', 'tr', ago(-59 * SECOND), 'Az önce'],
    ['90 s ago rounds to two minutes', 'en', ago(90 * SECOND), '2 minutes ago'],
    ['90 s ago in Turkish', 'tr', ago(90 * SECOND), '2 dakika önce'],
    ['90 s ahead', 'en', ago(-90 * SECOND), 'in 2 minutes'],
    ['59 min ago', 'en', ago(59 * MINUTE), '59 minutes ago'],
    ['59.6 min ago becomes an hour', 'en', ago(59.6 * MINUTE), '1 hour ago'],
    ['5 h ago', 'tr', ago(5 * HOUR), '5 saat önce'],
    ['23 h ago', 'en', ago(23 * HOUR), '23 hours ago'],
    ['a day ago uses the locale word', 'en', ago(DAY), 'yesterday'],
    ['a day ago in Turkish', 'tr', ago(DAY), 'dün'],
    ['6 days ago', 'en', ago(6 * DAY), '6 days ago'],
    ['8 days ago shows the date', 'en', ago(8 * DAY), 'Dec 07'],
    ['8 days ago in Turkish', 'tr', ago(8 * DAY), '07 Ara'],
    ['an invalid date', 'en', 'not a date', 'Just now'],
  ];

  it.each(cases)('%s (%s)', (_name, language, value, expected) => {
    expect(formatRelativeTime(value, now, language)).toBe(expected);
  });
});

describe('dates, times and numbers', () => {
  const moment = '2026-03-04T09:05:00';

  it.each<[Language, string, string, string, string]>([
    ['en', 'March 04, 2026', '09:05 AM', 'Mar 4, 2026, 9:05 AM', '1,234.5'],
    ['tr', '04 Mart 2026', '09:05', '4 Mar 2026 09:05', '1.234,5'],
  ])('in %s', (language, date, time, dateTime, number) => {
    expect(formatDate(moment, undefined, language)).toBe(date);
    expect(formatTime(moment, language)).toBe(time);
    expect(formatDateTime(moment, language)).toBe(dateTime);
    expect(formatNumber(1234.5, {}, language)).toBe(number);
  });

  it('shows a value that is not a date as given', () => {
    expect(formatDate('someday', undefined, 'en')).toBe('someday');
    expect(formatTime('', 'tr')).toBe('');
    expect(formatDateTime('2026-13-45', 'en')).toBe('2026-13-45');
  });

  it('takes the caller’s options', () => {
    expect(formatDate(moment, { weekday: 'long' }, 'tr')).toBe('Çarşamba');
    expect(formatNumber(0.25, { style: 'percent' }, 'tr')).toBe('%25');
  });

  it('builds each formatter once per language and option set', () => {
    const Original = Intl.DateTimeFormat;
    const construct = vi.spyOn(Intl, 'DateTimeFormat').mockImplementation(function (
      this: unknown,
      ...args
    ) {
      return new Original(...args);
    });
    formatDate(moment, { month: 'narrow' }, 'en');
    formatDate(moment, { month: 'narrow' }, 'en');
    formatDate(moment, { month: 'narrow' }, 'tr');
    formatDate(moment, { month: 'narrow' }, 'tr');
    expect(construct).toHaveBeenCalledTimes(2);
  });
});
