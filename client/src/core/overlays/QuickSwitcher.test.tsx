import { act } from 'react';
import { afterEach, beforeAll, beforeEach, expect, it } from 'vitest';
import { setLanguagePreference } from '../i18n';
import type { Channel } from '../records';
import { useAuthStore } from '../stores/authStore';
import { aChannel, aServer } from '../stores/fixtures.testkit';
import { useServerStore } from '../stores/serverStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { press } from '../ui/keyboard.testkit';
import { QuickSwitcher } from './QuickSwitcher';

const viewable = (id: string, name: string): Channel => ({
  ...aChannel(id, 'text'),
  name,
  effectivePermissions: ['ViewChannel'],
});

beforeAll(() => {
  Element.prototype.scrollIntoView = () => undefined;
});

beforeEach(() => {
  setLanguagePreference('en');
  useAuthStore.setState({ isAuthenticated: true });
  useServerStore.getState().reset();
  useWorkspaceStore.getState().reset();
  useWorkspaceStore.getState().setActiveWorkspace('friends');
  useServerStore.getState().setServers([aServer('s1', { name: 'Harbor' })]);
  useServerStore
    .getState()
    .setChannels('s1', [viewable('c1', 'my-general'), viewable('c2', 'general')]);
});

afterEach(() => {
  unmountAll();
  useAuthStore.setState({ isAuthenticated: false });
});

const input = () =>
  document.querySelector<HTMLInputElement>('[data-testid="quick-switcher-input"]');
const highlighted = () =>
  document.querySelector('[role="option"][aria-selected="true"]')?.textContent;

function type(text: string) {
  const field = input();
  if (!field) throw new Error('the switcher is closed');
  act(() => {
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
    setValue?.call(field, text);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

it('Ctrl+K opens with the search focused, arrows wrap, Enter opens the channel and closes', async () => {
  await mountInDocument(<QuickSwitcher />);
  press('k', { ctrlKey: true });
  expect(document.activeElement).toBe(input());

  type('gen');
  expect(highlighted()).toContain('general');
  press('ArrowUp');
  expect(highlighted()).toContain('my-general');
  press('ArrowDown');
  press('ArrowDown');
  expect(highlighted()).toContain('my-general');

  press('Enter');
  expect(input()).toBeNull();
  expect(useWorkspaceStore.getState().activeWorkspace).toBe('server');
  expect(useServerStore.getState()).toMatchObject({ activeServerId: 's1', activeChannelId: 'c1' });
});

it('closing discards the query; Cmd+K toggles; Escape closes', async () => {
  await mountInDocument(<QuickSwitcher />);
  press('k', { metaKey: true });
  type('zzz');
  expect(document.body.textContent).toContain('No results.');
  press('k', { metaKey: true });
  expect(input()).toBeNull();
  press('k', { ctrlKey: true });
  expect(input()?.value).toBe('');
  press('Escape');
  expect(input()).toBeNull();
});

it('does nothing while signed out', async () => {
  useAuthStore.setState({ isAuthenticated: false });
  await mountInDocument(<QuickSwitcher />);
  press('k', { ctrlKey: true });
  expect(input()).toBeNull();
});
