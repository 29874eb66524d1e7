// The settings window: opened from the server dock, the tabs the user may see, and the ways it closes.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../core/i18n';
import type { PermissionName } from '../../core/records';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { aMember, aServer } from '../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { settle } from '../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { click, press } from '../../core/ui/keyboard.testkit';
import { ServerDock } from '../../core/workspace/ServerDock';
import { aRole } from '../permissions/roles.testkit';
import { useServerSettingsStore } from './serverSettingsStore';
import { ServerSettingsWindow } from './ServerSettingsWindow';

const navigation = vi.hoisted(() => ({
  openServer: vi.fn(() => Promise.resolve()),
  selectHome: vi.fn(),
}));
vi.mock('../../core/workspace/navigation', () => navigation);

const ME = signedInUser.id;

function withServer(ownerId: string, granted: PermissionName[] = []) {
  const store = useServerStore.getState();
  store.setServers([
    aServer('s1', { name: 'Night Owls', ownerId, currentUserPermissions: granted }),
  ]);
  store.setRoles('s1', [aRole('everyone', 0, { isSystemDefault: true })]);
  store.setMembers('s1', [aMember(ME)]);
}

const panel = () => document.querySelector<HTMLElement>('[data-testid="server-settings"]');
const tabs = () =>
  [
    ...document.querySelectorAll('[role="tablist"][aria-orientation="vertical"] > [role="tab"]'),
  ].map((tab) => tab.textContent);
const isOpen = () => useServerSettingsStore.getState().serverId !== null;

function openFor(serverId: string) {
  act(() => {
    useServerSettingsStore.getState().openFor(serverId);
  });
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useServerSettingsStore.getState().close();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('server settings window', () => {
  it('opens from the dock menu on the first tab the owner may see', async () => {
    withServer(ME);
    await mountInDocument(
      <>
        <ServerDock />
        <ServerSettingsWindow />
      </>,
    );
    act(() => {
      document
        .querySelector('[data-testid="dock-server"]')!
        .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 5, clientY: 5 }));
    });
    click(
      [...document.querySelectorAll('[role="menuitem"]')].find(
        (item) => item.textContent === 'Server settings',
      )!,
    );
    await settle();

    expect(navigation.openServer).toHaveBeenCalledWith('s1');
    const text = panel()?.textContent ?? '';
    expect(text).toContain('Server settings');
    expect(text).toContain('Night Owls');
    expect(text).toContain("Manage this server's settings, members and tools.");
    expect(tabs()).toEqual(['Permissions', 'Roles']);
    expect(
      document.querySelector('[data-testid="server-settings-tab-permissions"]'),
    ).not.toBeNull();
  });

  it.each([
    ['Administrator', ['Administrator'], ['Permissions', 'Roles']],
    ['EditChannels', ['EditChannels'], ['Permissions']],
    ['ManageRoles', ['ManageRoles'], ['Roles']],
    ['ManageServerSettings only', ['ManageServerSettings'], []],
  ] as const)('shows the tabs by permission: %s', async (_name, granted, expected) => {
    withServer('owner', [...granted]);
    await mountInDocument(<ServerSettingsWindow />);
    openFor('s1');
    expect(tabs()).toEqual(expected);
  });

  it.each([
    ['Escape', () => press('Escape')],
    [
      'the close button',
      () => click(document.querySelector('[aria-label="Close server settings"]')!),
    ],
    [
      'a press on the backdrop',
      () =>
        act(() => {
          document
            .querySelector('.dialog-backdrop')!
            .dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
        }),
    ],
    [
      'the server going away',
      () =>
        act(() => {
          useServerStore.getState().removeServer('s1');
        }),
    ],
  ])('closes on %s', async (_name, closeIt) => {
    withServer(ME);
    await mountInDocument(<ServerSettingsWindow />);
    openFor('s1');
    expect(panel()).not.toBeNull();
    closeIt();
    expect(isOpen()).toBe(false);
  });
});
