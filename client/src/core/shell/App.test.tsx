import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authApi } from '../api/authApi';
import { conversationApi } from '../api/conversationApi';
import { friendsApi } from '../api/friendsApi';
import { notificationApi } from '../api/notificationApi';
import { serverApi } from '../api/serverApi';
import { flushPromises, installDesktopHost, removeDesktopHost } from '../host/fakeBridge.testkit';
import type { FakeBridge } from '../host/fakeBridge.testkit';
import { setLanguagePreference } from '../i18n';
import {
  answerLinkConfirmation,
  useLinkConfirmationStore,
} from '../linkConfirmation/linkConfirmationStore';
import { forgetCachedTokens } from '../session/storedSession';
import { handledHandoffCodes } from '../startup/handledCodes';
import { useAuthStore } from '../stores/authStore';
import { useToastStore } from '../stores/toastStore';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { App } from './App';

const storedUser = {
  id: 'u1',
  username: 'robin',
  displayName: 'Robin Reef',
  email: 'r@example.test',
};
const tokens = { accessToken: 'stored-access', refreshToken: 'stored-refresh' };

beforeEach(() => {
  setLanguagePreference('en');
  vi.spyOn(authApi, 'getSessions').mockResolvedValue([]);
  // A failed server list ends the first workspace load before the hub starts.
  vi.spyOn(serverApi, 'getAll').mockRejectedValue(new Error('offline'));
  vi.spyOn(notificationApi, 'getCenter').mockRejectedValue(new Error('offline'));
  vi.spyOn(friendsApi, 'getOverview').mockRejectedValue(new Error('offline'));
  vi.spyOn(conversationApi, 'getAll').mockResolvedValue([]);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  unmountAll();
  removeDesktopHost();
  setLanguagePreference('system');
  useAuthStore.setState({ user: null, isAuthenticated: false });
  useToastStore.setState({ toasts: [] });
  window.localStorage.clear();
  forgetCachedTokens();
});

/** A session left by an earlier run: the user in local storage, the tokens where the host keeps them. */
function storeSession(bridge?: FakeBridge) {
  window.localStorage.setItem('user', JSON.stringify(storedUser));
  if (bridge) bridge.respond('credentials.load', tokens);
  else {
    window.localStorage.setItem('accessToken', tokens.accessToken);
    window.localStorage.setItem('refreshToken', tokens.refreshToken);
  }
}

function mount() {
  return mountInDocument(<App />, flushPromises);
}

const byTestId = (scope: ParentNode, id: string) => {
  const element = scope.querySelector<HTMLElement>(`[data-testid="${id}"]`);
  if (!element) throw new Error(`no element with data-testid ${id}`);
  return element;
};

describe('root view', () => {
  it('shows the sign-in screen when no session is stored', async () => {
    const page = await mount();
    byTestId(page, 'signin-screen');
    expect(page.querySelector('[data-testid="workspace"]')).toBeNull();
  });

  it('restores a stored session, and signing out returns to the sign-in screen', async () => {
    storeSession();
    const page = await mount();
    expect(byTestId(page, 'dock-user-name').textContent).toBe('Robin Reef');

    await act(async () => {
      page.querySelector<HTMLButtonElement>('button[aria-label="Sign out"]')?.click();
      await flushPromises();
    });
    byTestId(page, 'signin-screen');
    expect(window.localStorage.getItem('user')).toBeNull();
    expect(window.localStorage.getItem('accessToken')).toBeNull();
  });

  it('shows toasts from any part of the app and lets them be dismissed', async () => {
    const page = await mount();
    await act(async () => {
      useToastStore.getState().error('Could not revoke session.');
      await Promise.resolve();
    });
    expect(byTestId(page, 'toast').textContent).toBe('!Could not revoke session.');
    await act(async () => {
      byTestId(page, 'toast').querySelector('button')?.click();
      await Promise.resolve();
    });
    expect(page.querySelector('[data-testid="toast"]')).toBeNull();
  });
});

describe('a link that would sign in another account', () => {
  afterEach(() => {
    answerLinkConfirmation(false);
    handledHandoffCodes.clear();
    window.history.replaceState(null, '', '/');
  });

  const dialog = () => byTestId(document.body, 'link-confirmation');

  it('asks a user signed in on this page; Escape keeps the session and the address loses the code', async () => {
    storeSession();
    window.history.replaceState(null, '', '/?code=H1');
    const exchange = vi.spyOn(authApi, 'exchangeHandoff');
    const page = await mount();

    expect(dialog().textContent).toContain('Robin Reef');
    expect(document.activeElement).toBe(byTestId(dialog(), 'link-confirmation-cancel'));
    expect(window.location.search).toBe('');
    await act(async () => {
      dialog().dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      await flushPromises();
    });
    expect(useLinkConfirmationStore.getState().request).toBeNull();
    expect(exchange).not.toHaveBeenCalled();
    expect(byTestId(page, 'dock-user-name').textContent).toBe('Robin Reef');
  });

  it('asks in the desktop app too, for a link the app was opened with', async () => {
    const bridge = installDesktopHost();
    storeSession(bridge);
    bridge.respond('deepLink.getCurrent', ['parlune://auth?code=H1']);
    const exchange = vi.spyOn(authApi, 'exchangeHandoff');
    await mount();
    expect(dialog().textContent).toContain('Robin Reef');
    expect(exchange).not.toHaveBeenCalled();
  });
});

describe('application frame', () => {
  // The bridge check page, which reports what the host window says.
  beforeEach(() => window.history.replaceState(null, '', '/?diagnostics'));
  afterEach(() => window.history.replaceState(null, '', '/'));

  it('has a title bar without window controls in a browser page', async () => {
    storeSession();
    const page = await mount();
    byTestId(page, 'titlebar');
    expect(page.querySelector('[data-testid="titlebar-close"]')).toBeNull();
    expect(byTestId(page, 'out-runtime-desktop').textContent).toBe('false');
    expect(byTestId(page, 'out-runtime-version').textContent).toBe('0.1.6');
  });

  it('drives the window from the title bar in the desktop app', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const bridge = installDesktopHost();
    bridge.respond('window.isMaximized', false);
    bridge.respond('window.isFocused', true);
    const page = await mount();
    byTestId(page, 'titlebar');
    bridge.calls.length = 0;

    const drag = byTestId(page, 'titlebar-drag');
    const pointer = (type: string, x: number, y: number) =>
      drag.dispatchEvent(
        new MouseEvent(type, { bubbles: true, button: 0, buttons: 1, clientX: x, clientY: y }),
      );
    await act(async () => {
      // Under the threshold the window stays; a double click maximises instead.
      pointer('mousedown', 10, 10);
      pointer('mousemove', 13, 12);
      pointer('mouseup', 13, 12);
      drag.dispatchEvent(new MouseEvent('dblclick', { bubbles: true, button: 0 }));
      pointer('mousedown', 10, 10);
      pointer('mousemove', 10, 14);
      pointer('mousemove', 10, 30);
      byTestId(page, 'titlebar-minimize').click();
      byTestId(page, 'titlebar-maximize').click();
      byTestId(page, 'titlebar-close').click();
      await flushPromises();
    });

    expect(bridge.calls).toEqual([
      { name: 'window.toggleMaximize', args: { label: 'main' } },
      { name: 'window.startDragging', args: { label: 'main' } },
      { name: 'window.minimize', args: { label: 'main' } },
      { name: 'window.toggleMaximize', args: { label: 'main' } },
      { name: 'window.close', args: { label: 'main' } },
    ]);
  });

  it('follows focus and size notifications of the host window', async () => {
    const bridge = installDesktopHost();
    bridge.respond('window.isMaximized', false);
    bridge.respond('window.isFocused', true);
    storeSession(bridge);
    const page = await mount();
    expect(byTestId(page, 'out-window-focused').textContent).toBe('true');
    expect(byTestId(page, 'titlebar-maximize').getAttribute('aria-label')).toBe('Büyüt');

    bridge.respond('window.isMaximized', true);
    await act(async () => {
      bridge.emit('window.focusChanged', false);
      bridge.emit('window.resized', { width: 1920, height: 1080 });
      await flushPromises();
    });

    expect(byTestId(page, 'out-window-focused').textContent).toBe('false');
    expect(byTestId(page, 'out-window-size').textContent).toBe('1920 × 1080');
    expect(byTestId(page, 'out-window-maximized').textContent).toBe('true');
    expect(byTestId(page, 'titlebar-maximize').getAttribute('aria-label')).toBe(
      'Eski boyuta getir',
    );
    expect(byTestId(page, 'log-window').querySelectorAll('li')).toHaveLength(2);
  });
});
