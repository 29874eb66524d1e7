import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  getActiveLanguage,
  resolveLanguage,
  setLanguagePreference,
  subscribeLanguage,
} from './language';
import type { LanguagePreference } from './language';
import type { Language } from './types';

afterEach(() => setLanguagePreference('system'));

describe('the active language', () => {
  const cases: [LanguagePreference, string, Language][] = [
    ['system', 'en-GB', 'en'],
    ['system', ' EN-us ', 'en'],
    ['system', 'en', 'en'],
    ['system', 'tr-TR', 'tr'],
    ['system', 'de-DE', 'tr'],
    ['system', '', 'tr'],
    ['system', 'eng-x-private', 'en'],
    ['en', 'tr-TR', 'en'],
    ['tr', 'en-US', 'tr'],
  ];

  it.each(cases)('preference %s with system language "%s" → %s', (preference, tag, expected) => {
    expect(resolveLanguage(preference, tag)).toBe(expected);
  });
});

describe('change notification', () => {
  function systemLanguageBecomes(tag: string) {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue(tag);
    window.dispatchEvent(new Event('languagechange'));
  }

  it('tells subscribers when the preference changes the language, and only then', () => {
    systemLanguageBecomes('en-US');
    const listener = vi.fn();
    const unsubscribe = subscribeLanguage(listener);
    setLanguagePreference('en');
    expect(listener).not.toHaveBeenCalled();
    setLanguagePreference('tr');
    expect(listener).toHaveBeenCalledTimes(1);
    expect(getActiveLanguage()).toBe('tr');
    unsubscribe();
    setLanguagePreference('en');
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it('follows the system language while the preference is system', () => {
    setLanguagePreference('system');
    systemLanguageBecomes('en-GB');
    expect(getActiveLanguage()).toBe('en');
    const listener = vi.fn();
    const unsubscribe = subscribeLanguage(listener);
    systemLanguageBecomes('de-DE');
    expect(getActiveLanguage()).toBe('tr');
    expect(listener).toHaveBeenCalledTimes(1);
    setLanguagePreference('en');
    systemLanguageBecomes('tr-TR');
    expect(getActiveLanguage()).toBe('en');
    unsubscribe();
  });
});
