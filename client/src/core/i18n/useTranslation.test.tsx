import { act } from 'react';
import { createRoot } from 'react-dom/client';
import type { Root } from 'react-dom/client';
import { afterEach, beforeAll, expect, it, vi } from 'vitest';
import { getLanguagePreference, setLanguagePreference } from './language';
import { LanguageSettings } from './LanguageSettings';
import { useTranslation } from './useTranslation';

let root: Root | null = null;
let container: HTMLDivElement | null = null;

beforeAll(() => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
});

afterEach(() => {
  act(() => root?.unmount());
  container?.remove();
  root = container = null;
  setLanguagePreference('system');
});

function mount(element: React.ReactElement) {
  container = document.createElement('div');
  document.body.appendChild(container);
  const created = createRoot(container);
  root = created;
  act(() => created.render(element));
  return container;
}

function Sample() {
  const { t, formatDate } = useTranslation();
  return (
    <p>
      {t('common.retry')} · {formatDate('2026-03-04T09:05:00')}
    </p>
  );
}

it('redraws open views at once when the language changes, dates included', () => {
  setLanguagePreference('en');
  const view = mount(<Sample />);
  expect(view.textContent).toBe('Retry · March 04, 2026');
  act(() => setLanguagePreference('tr'));
  expect(view.textContent).toBe('Yeniden dene · 04 Mart 2026');
});

it('redraws when the system language changes under the system preference', () => {
  vi.spyOn(navigator, 'language', 'get').mockReturnValue('en-GB');
  act(() => {
    window.dispatchEvent(new Event('languagechange'));
  });
  setLanguagePreference('system');
  const view = mount(<Sample />);
  expect(view.textContent).toContain('Retry');
  vi.spyOn(navigator, 'language', 'get').mockReturnValue('de-DE');
  act(() => {
    window.dispatchEvent(new Event('languagechange'));
  });
  expect(view.textContent).toContain('Yeniden dene');
});

it('offers system, Turkish and English in that order and reports the choice', () => {
  setLanguagePreference('en');
  const choose = vi.fn((choice: Parameters<typeof setLanguagePreference>[0]) => {
    setLanguagePreference(choice);
  });
  const view = mount(<LanguageSettings preference="en" onPreferenceChange={choose} />);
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
