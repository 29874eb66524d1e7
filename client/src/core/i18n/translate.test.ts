import { afterEach, describe, expect, it } from 'vitest';
import { setLanguagePreference } from './language';
import { isTranslationKey, translate, translateIn } from './translate';
import type { TranslationKey } from './translate';
import type { Language, TranslationValues } from './types';

afterEach(() => setLanguagePreference('system'));

describe('the telling rows', () => {
  const rows: [TranslationKey, TranslationValues, string, string][] = [
    ['common.retry', {}, 'Retry', 'Yeniden dene'],
    ['common.membersCount', { count: 12 }, '12 members', '12 üye'],
    ['common.unknown', {}, 'Unknown', 'Bilinmiyor'],
    ['notifications.time.justNow', {}, 'Just now', 'Az önce'],
    ['typing.one', { name: 'Ada' }, 'Ada is typing...', 'Ada yazıyor...'],
    [
      'typing.two',
      { first: 'Ada', second: 'Mert' },
      'Ada and Mert are typing...',
      'Ada ve Mert yazıyor...',
    ],
    ['typing.many', { count: 4 }, '4 people are typing...', '4 kişi yazıyor...'],
    ['quickSwitcher.groupDmDetail', { count: 3 }, 'Group with 3 members', '3 üyeli grup'],
    [
      'errors.api.messages.slowmode_rate_limited',
      { retryAfterSeconds: 7 },
      'Slowmode is on. Try again in 7 seconds.',
      'Yavaş mod aktif. 7 saniye sonra tekrar dene.',
    ],
    ['settings.audio.locale.system', {}, 'System default', 'Sistem varsayılanı'],
  ];

  it.each(rows)('%s', (key, values, english, turkish) => {
    expect(translateIn('en', key, values)).toBe(english);
    expect(translateIn('tr', key, values)).toBe(turkish);
  });
});

describe('the fallback chain', () => {
  const cases: [string, Language, string, string][] = [
    ['own language first', 'en', 'common.retry', 'Retry'],
    ['Turkish when English lacks the key', 'en', 'channelSidebar.modal.slowmodeLabel', 'Yavaş mod'],
    ['the Turkish-only key in Turkish', 'tr', 'channelSidebar.modal.slowmodeOff', 'Kapalı'],
    ['the key itself when no table has it', 'en', 'chat.noSuchText', 'chat.noSuchText'],
    ['the key itself in Turkish too', 'tr', 'errors.api.unknown.code', 'errors.api.unknown.code'],
    ['never an inherited object member', 'en', 'toString', 'toString'],
  ];

  it.each(cases)('%s', (_name, language, key, expected) => {
    expect(translateIn(language, key as TranslationKey, {})).toBe(expected);
  });

  it('knows which keys exist', () => {
    expect(isTranslationKey('common.retry')).toBe(true);
    expect(isTranslationKey('channelSidebar.modal.slowmodeHours')).toBe(true);
    expect(isTranslationKey('errors.api.unknown.code')).toBe(false);
    expect(isTranslationKey('constructor')).toBe(false);
  });
});

describe('missing values', () => {
  const cases: [string, Language, TranslationKey, TranslationValues, string][] = [
    [
      'a placeholder prints as nothing',
      'en',
      'quickSwitcher.groupDmDetail',
      {},
      'Group with  members',
    ],
    [
      'a null placeholder prints as nothing',
      'tr',
      'quickSwitcher.groupDmDetail',
      { count: null },
      ' üyeli grup',
    ],
    [
      'a zero count is kept',
      'en',
      'quickSwitcher.groupDmDetail',
      { count: 0 },
      'Group with 0 members',
    ],
    ['a count in a function prints as 0', 'en', 'typing.many', {}, '0 people are typing...'],
    ['a text in a function prints as nothing', 'tr', 'typing.one', {}, ' yazıyor...'],
    [
      'an unparseable count prints as 0',
      'en',
      'common.membersCount',
      { count: 'many' },
      '0 members',
    ],
  ];

  it.each(cases)('%s', (_name, language, key, values, expected) => {
    expect(translateIn(language, key, values)).toBe(expected);
  });
});

it('translates in the language active when it is called', () => {
  setLanguagePreference('en');
  expect(translate('common.retry')).toBe('Retry');
  setLanguagePreference('tr');
  expect(translate('common.retry')).toBe('Yeniden dene');
});
