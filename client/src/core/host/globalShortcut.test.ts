import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopHost, removeDesktopHost } from './fakeBridge.testkit';
import type { FakeBridge } from './fakeBridge.testkit';
import { registerGlobalShortcut } from './globalShortcut';

let bridge: FakeBridge;

beforeEach(() => {
  bridge = installDesktopHost();
});

afterEach(() => {
  removeDesktopHost();
});

describe('global shortcuts', () => {
  it('registers through a callback channel and delivers presses and releases', async () => {
    const handler = vi.fn();
    await registerGlobalShortcut('CommandOrControl+Shift+M', handler);

    expect(bridge.calls).toHaveLength(1);
    const call = bridge.calls[0]!;
    expect(call.name).toBe('globalShortcut.register');
    expect(call.args?.shortcuts).toEqual(['CommandOrControl+Shift+M']);
    const channel = call.args?.handler;
    expect(typeof channel).toBe('number');

    const messages: [unknown, boolean][] = [
      [{ shortcut: 'CommandOrControl+Shift+M', id: 1, state: 'Pressed' }, true],
      [{ shortcut: 'CommandOrControl+Shift+M', id: 1, state: 'Held' }, false],
      [{ shortcut: 'CommandOrControl+Shift+M', id: 1 }, false],
      ['Pressed', false],
      [{ shortcut: 'CommandOrControl+Shift+M', id: 1, state: 'Released' }, true],
    ];
    for (const [message] of messages) bridge.send(channel as number, message);
    expect(handler.mock.calls.map(([event]: unknown[]) => event)).toEqual(
      messages.filter(([, kept]) => kept).map(([message]) => message),
    );
  });

  it('gives the combination back and closes the channel', async () => {
    const release = await registerGlobalShortcut('Alt+Shift+V', () => undefined);
    const channel = bridge.calls[0]?.args?.handler;
    await release();
    await release();
    expect(bridge.calls.slice(1)).toEqual([
      { name: 'globalShortcut.unregister', args: { shortcuts: ['Alt+Shift+V'] } },
    ]);
    expect(bridge.unregisteredCallbacks).toEqual([channel]);
  });

  it('passes a refused registration through and closes the channel', async () => {
    bridge.fail('globalShortcut.register', 'shortcut already taken');
    await expect(registerGlobalShortcut('Alt+Shift+V', () => undefined)).rejects.toBe(
      'shortcut already taken',
    );
    expect(bridge.unregisteredCallbacks).toEqual([bridge.calls[0]?.args?.handler]);
  });

  it('closes the channel even when the host refuses to give the combination back', async () => {
    const release = await registerGlobalShortcut('Alt+Shift+V', () => undefined);
    bridge.fail('globalShortcut.unregister', 'not registered');
    await expect(release()).rejects.toBe('not registered');
    expect(bridge.unregisteredCallbacks).toHaveLength(1);
  });
});
