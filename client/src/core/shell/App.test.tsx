import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, installDesktopHost, removeDesktopHost } from '../host/fakeBridge.testkit';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { App } from './App';

afterEach(() => {
  unmountAll();
  removeDesktopHost();
});

function mount() {
  return mountInDocument(<App />, flushPromises);
}

const byTestId = (scope: ParentNode, id: string) => {
  const element = scope.querySelector<HTMLElement>(`[data-testid="${id}"]`);
  if (!element) throw new Error(`no element with data-testid ${id}`);
  return element;
};

describe('application frame', () => {
  it('has no title bar in a browser page', async () => {
    const page = await mount();
    expect(page.querySelector('[data-testid="titlebar"]')).toBeNull();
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

    await act(async () => {
      byTestId(page, 'titlebar-drag').dispatchEvent(
        new MouseEvent('mousedown', { bubbles: true, button: 0, detail: 1 }),
      );
      byTestId(page, 'titlebar-minimize').click();
      byTestId(page, 'titlebar-maximize').click();
      byTestId(page, 'titlebar-close').click();
      await flushPromises();
    });

    expect(bridge.calls).toEqual([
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
    const page = await mount();
    expect(byTestId(page, 'out-window-focused').textContent).toBe('true');
    expect(byTestId(page, 'titlebar-maximize').getAttribute('aria-label')).toBe('Maximize');

    bridge.respond('window.isMaximized', true);
    await act(async () => {
      bridge.emit('window.focusChanged', false);
      bridge.emit('window.resized', { width: 1920, height: 1080 });
      await flushPromises();
    });

    expect(byTestId(page, 'out-window-focused').textContent).toBe('false');
    expect(byTestId(page, 'out-window-size').textContent).toBe('1920 × 1080');
    expect(byTestId(page, 'out-window-maximized').textContent).toBe('true');
    expect(byTestId(page, 'titlebar-maximize').getAttribute('aria-label')).toBe('Restore');
    expect(byTestId(page, 'log-window').querySelectorAll('li')).toHaveLength(2);
  });
});
