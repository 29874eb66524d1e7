// The dock as the user meets it: badge, initials, the server menu at the window's corner, and the
// delete confirmation with a failing and a succeeding request.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { serverApi } from '../api/serverApi';
import { setLanguagePreference } from '../i18n';
import { signedInUser } from '../realtime/fakeHubLink.testkit';
import { useAuthStore } from '../stores/authStore';
import { aServer } from '../stores/fixtures.testkit';
import { useNotificationStore } from '../stores/notificationStore';
import { resetSignedInStores } from '../stores/resetSignedInStores';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { click } from '../ui/keyboard.testkit';
import { ServerDock } from './ServerDock';

const hub = vi.hoisted(() => ({
  joinServer: vi.fn(() => Promise.resolve()),
  leaveServer: vi.fn(() => Promise.resolve()),
  leaveChannel: vi.fn(() => Promise.resolve()),
}));
vi.mock('../realtime/hub', () => hub);

const owned = aServer('s1', { name: 'Night Owls', ownerId: signedInUser.id });
const joined = aServer('s2', { name: 'tide pool crew', ownerId: 'someone' });

function byTestId(id: string): HTMLElement | null {
  return document.querySelector(`[data-testid="${id}"]`);
}

function setUnread(unreadCount: number) {
  act(() => {
    useNotificationStore
      .getState()
      .applyCenterSnapshot({ notifications: [], channelTagCounts: {}, unreadCount });
  });
}

function type(input: HTMLInputElement, value: string) {
  act(() => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
    setter?.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function openMenuAt(button: Element, clientX: number, clientY: number) {
  act(() => {
    button.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX, clientY }));
  });
}

function menuItem(label: string): HTMLElement {
  const item = [...document.querySelectorAll<HTMLElement>('[role="menuitem"]')].find((entry) =>
    entry.textContent.includes(label),
  );
  if (!item) throw new Error(`no menu item ${label}`);
  return item;
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useNotificationStore.getState().reset();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useServerStore.getState().setServers([owned, joined]);
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('server dock', () => {
  it('hides the home badge at zero and caps it at 99+', async () => {
    await mountInDocument(<ServerDock />);
    expect(byTestId('home-badge')).toBeNull();
    setUnread(99);
    expect(byTestId('home-badge')?.textContent).toBe('99');
    setUnread(100);
    expect(byTestId('home-badge')?.textContent).toBe('99+');
  });

  it('shows each server by its initials, at most two', async () => {
    await mountInDocument(<ServerDock />);
    const initials = [...document.querySelectorAll('[data-testid="dock-server"]')].map(
      (button) => button.textContent,
    );
    expect(initials).toEqual(['NO', 'TP']);
  });

  it('keeps the server menu clear of the bottom-right corner and offers leave to a member', async () => {
    await mountInDocument(<ServerDock />);
    const [, member] = document.querySelectorAll('[data-testid="dock-server"]');
    openMenuAt(member!, window.innerWidth - 2, window.innerHeight - 2);
    const menu = document.querySelector<HTMLElement>('[role="menu"]');
    expect(menu?.style.left).toBe(`${String(window.innerWidth - 212)}px`);
    expect(menu?.style.top).toBe(`${String(window.innerHeight - 96)}px`);
    expect(
      [...document.querySelectorAll('[role="menuitem"]')].map((item) => item.textContent),
    ).toEqual(['Leave server']);
  });

  it('deletes only after the exact name, keeping the dialog when the service refuses', async () => {
    const remove = vi
      .spyOn(serverApi, 'delete')
      .mockRejectedValueOnce(new Error('refused'))
      .mockResolvedValueOnce();
    await mountInDocument(<ServerDock />);
    const [mine] = document.querySelectorAll('[data-testid="dock-server"]');
    openMenuAt(mine!, 40, 40);
    click(menuItem('Delete server'));

    const input = byTestId('server-removal-input') as HTMLInputElement;
    const confirm = byTestId('server-removal-confirm') as HTMLButtonElement;
    expect(confirm.disabled).toBe(true);
    type(input, 'night owls');
    expect(confirm.disabled).toBe(true);
    type(input, ' Night Owls ');
    expect(confirm.disabled).toBe(false);

    await act(async () => {
      confirm.click();
      await Promise.resolve();
    });
    expect(useToastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      'The server could not be deleted',
    ]);
    expect(byTestId('server-removal-confirm')).not.toBeNull();
    expect(useServerStore.getState().servers).toHaveLength(2);

    await act(async () => {
      confirm.click();
      await vi.waitFor(() => {
        expect(useServerStore.getState().servers.map((server) => server.id)).toEqual(['s2']);
      });
    });
    expect(remove).toHaveBeenCalledTimes(2);
    expect(byTestId('server-removal-confirm')).toBeNull();
    expect(useToastStore.getState().toasts.at(-1)?.message).toBe('Server deleted');
  });
});
