import { act } from 'react';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { setLanguagePreference } from '../i18n';
import { aServer } from '../stores/fixtures.testkit';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { click } from '../ui/keyboard.testkit';
import { SettingsDialog } from './SettingsDialog';
import { useSettingsDialogStore } from './settingsDialogStore';

beforeEach(() => {
  setLanguagePreference('en');
  useServerStore.getState().reset();
  useServerStore.getState().setServers([aServer('s1', { name: 'Harbor' })]);
  useToastStore.setState({ toasts: [] });
});

afterEach(() => {
  act(() => {
    useSettingsDialogStore.getState().closeSettings();
  });
  unmountAll();
});

const shownSection = () =>
  document.querySelector('[data-testid^="settings-section-"]')?.getAttribute('data-testid');
const tabs = () => [...document.querySelectorAll('[role="tab"]')].map((tab) => tab.textContent);

it('asking for the server section without an active server shows the profile', async () => {
  await mountInDocument(<SettingsDialog />);
  act(() => {
    useSettingsDialogStore.getState().openSettings('server');
  });
  expect(shownSection()).toBe('settings-section-profile');
  expect(tabs()).toEqual(['Profile', 'Voice & video', 'Security', 'Application']);
});

it('falls back to the profile when the active server goes away, and stays there', async () => {
  act(() => {
    useServerStore.getState().setActiveServer('s1');
  });
  await mountInDocument(<SettingsDialog />);
  act(() => {
    useSettingsDialogStore.getState().openSettings('server');
  });
  expect(shownSection()).toBe('settings-section-server');
  expect(tabs()).toContain('Server');

  act(() => {
    useServerStore.getState().setActiveServer(null);
  });
  expect(shownSection()).toBe('settings-section-profile');
  act(() => {
    useServerStore.getState().setActiveServer('s1');
  });
  expect(shownSection()).toBe('settings-section-profile');
  expect(useSettingsDialogStore.getState().section).toBe('profile');
});

it('opens at the audio section with the language first; the backdrop closes it', async () => {
  await mountInDocument(<SettingsDialog />);
  act(() => {
    useSettingsDialogStore.getState().openSettings();
  });
  const section = document.querySelector('[data-testid="settings-section-audio"]');
  expect(section?.querySelector('section')?.getAttribute('data-testid')).toBe('language-settings');
  act(() => {
    document
      .querySelector('.dialog-backdrop')
      ?.dispatchEvent(new Event('pointerdown', { bubbles: true }));
  });
  expect(useSettingsDialogStore.getState().open).toBe(false);
});

it('in a browser, autostart stays off and disabled and the update check says the updater is unavailable', async () => {
  await mountInDocument(<SettingsDialog />);
  act(() => {
    useSettingsDialogStore.getState().openSettings('app');
  });
  const autostart = document.querySelector<HTMLButtonElement>('[data-testid="switch-autostart"]');
  expect(autostart?.disabled).toBe(true);
  expect(document.body.textContent).toContain(
    'Autostart is only available in the desktop application.',
  );
  click(document.querySelector('[data-testid="btn-check-updates"]')!);
  expect(useToastStore.getState().toasts.map(({ type, message }) => [type, message])).toEqual([
    ['info', 'The updater is not configured yet.'],
  ]);
});
