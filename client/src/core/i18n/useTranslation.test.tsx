import { act } from 'react';
import type { ReactElement } from 'react';
import { afterEach, expect, it, vi } from 'vitest';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { getLanguagePreference, setLanguagePreference } from './language';
import { LanguageSettings } from './LanguageSettings';
import { useTranslation } from './useTranslation';

afterEach(() => {
  unmountAll();
  setLanguagePreference('system');
});

const mount = (element: ReactElement) => mountInDocument(element);

function Sample() {
  const { t, formatDate } = useTranslation();
  return (
    <p>
      {t('common.retry')} · {formatDate('2026-03-04T09:05:00')}
    </p>
  );
}

it('redraws open views at once when the language changes, dates included', async () => {
  setLanguagePreference('en');
  const view = await mount(<Sample />);
  expect(view.textContent).toBe('Retry · March 04, 2026');
  act(() => setLanguagePreference('tr'));
  expect(view.textContent).toBe('Yeniden dene · 04 Mart 2026');
});

it('redraws when the system language changes under the system preference', async () => {
  vi.spyOn(navigator, 'language', 'get').mockReturnValue('en-GB');
  act(() => {
    window.dispatchEvent(new Event('languagechange'));
  });
  setLanguagePreference('system');
  const view = await mount(<Sample />);
  expect(view.textContent).toContain('Retry');
  vi.spyOn(navigator, 'language', 'get').mockReturnValue('de-DE');
  act(() => {
    window.dispatchEvent(new Event('languagechange'));
  });
  expect(view.textContent).toContain('Yeniden dene');
});

it('offers system, Turkish and English in that order and reports the choice', async () => {
  setLanguagePreference('en');
  const choose = vi.fn((choice: Parameters<typeof setLanguagePreference>[0]) => {
    setLanguagePreference(choice);
  });
  const view = await mount(<LanguageSettings preference="en" onPreferenceChange={choose} />);
  const select = view.querySelector('select')!;
  expect([...select.options].map((option) => [option.value, option.text])).toEqual([
    ['system', 'System default'],
    ['tr', 'Turkish'],
    ['en', 'English'],
  ]);
  act(() => {
    select.value = 'tr';
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
  expect(choose).toHaveBeenCalledWith('tr');
  expect(getLanguagePreference()).toBe('tr');
  expect([...select.options].map((option) => option.text)).toEqual([
    'Sistem varsayılanı',
    'Türkçe',
    'English',
  ]);
});
