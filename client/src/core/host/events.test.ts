import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopHost, removeDesktopHost } from './fakeBridge.testkit';
import type { FakeBridge } from './fakeBridge.testkit';
import {
  onDeepLinkUrls,
  onTrayAction,
  onUpdaterProgress,
  onWindowFocusChanged,
  onWindowResized,
} from './index';

let bridge: FakeBridge;

beforeEach(() => {
  bridge = installDesktopHost();
});

afterEach(() => {
  removeDesktopHost();
});

type Subscribe = (handler: (payload: unknown) => void) => Promise<() => void>;

interface EventCase {
  subscription: string;
  subscribe: Subscribe;
  event: string;
  valid: unknown[];
  expected: unknown[];
  malformed: unknown[];
}

const eventCases: EventCase[] = [
  {
    subscription: 'onTrayAction',
    subscribe: onTrayAction,
    event: 'parlune://tray-action',
    valid: [
      { kind: 'logout', presence: null },
      { kind: 'setPresence', presence: 'dnd' },
    ],
    expected: [
      { kind: 'logout', presence: null },
      { kind: 'setPresence', presence: 'dnd' },
    ],
    malformed: [
      null,
      'logout',
      { kind: 'quit', presence: null },
      { kind: 'setPresence', presence: 3 },
    ],
  },
  {
    subscription: 'onUpdaterProgress',
    subscribe: onUpdaterProgress,
    event: 'parlune://updater-progress',
    valid: [
      {
        kind: 'started',
        version: '0.2.0',
        contentLength: 100,
        chunkLength: null,
        downloadedBytes: 0,
      },
      {
        kind: 'progress',
        version: '0.2.0',
        contentLength: 100,
        chunkLength: 40,
        downloadedBytes: 40,
      },
      {
        kind: 'finished',
        version: '0.2.0',
        contentLength: null,
        chunkLength: null,
        downloadedBytes: null,
      },
    ],
    expected: [
      {
        kind: 'started',
        version: '0.2.0',
        contentLength: 100,
        chunkLength: null,
        downloadedBytes: 0,
      },
      {
        kind: 'progress',
        version: '0.2.0',
        contentLength: 100,
        chunkLength: 40,
        downloadedBytes: 40,
      },
      {
        kind: 'finished',
        version: '0.2.0',
        contentLength: null,
        chunkLength: null,
        downloadedBytes: null,
      },
    ],
    malformed: [{ kind: 'done', version: '0.2.0' }, { kind: 'progress' }, 7],
  },
  {
    subscription: 'onDeepLinkUrls',
    subscribe: onDeepLinkUrls,
    event: 'deepLink.newUrls',
    valid: [['parlune://invite/a', 'parlune://auth?code=x']],
    expected: [['parlune://invite/a', 'parlune://auth?code=x']],
    malformed: ['parlune://invite/a', [], { urls: [] }],
  },
  {
    subscription: 'onWindowFocusChanged',
    subscribe: onWindowFocusChanged,
    event: 'window.focusChanged',
    valid: [true, false],
    expected: [true, false],
    malformed: ['true', 1, null],
  },
  {
    subscription: 'onWindowResized',
    subscribe: onWindowResized,
    event: 'window.resized',
    valid: [{ width: 1280, height: 800 }],
    expected: [{ width: 1280, height: 800 }],
    malformed: [{ width: '1280', height: 800 }, [1280, 800], null],
  },
];

describe('desktop mode: event subscriptions', () => {
  it.each(eventCases)(
    '$subscription listens to $event and hands over well-formed payloads in order',
    async ({ subscribe, event, valid, expected, malformed }) => {
      const handler = vi.fn();
      const unsubscribe = await subscribe(handler);
      expect(bridge.listenerCount(event)).toBe(1);

      for (const payload of malformed) bridge.emit(event, payload);
      expect(handler).not.toHaveBeenCalled();

      for (const payload of valid) bridge.emit(event, payload);
      expect(handler.mock.calls.map(([payload]: unknown[]) => payload)).toEqual(expected);

      unsubscribe();
      expect(bridge.unsubscribed).toEqual([event]);
      expect(bridge.listenerCount(event)).toBe(0);
    },
  );

  it('window subscriptions need only the bridge, the others the desktop flag', async () => {
    removeDesktopHost();
    bridge = installDesktopHost({ desktopFlag: false });
    await onWindowFocusChanged(() => undefined);
    await onWindowResized(() => undefined);
    await onTrayAction(() => undefined);
    await onUpdaterProgress(() => undefined);
    await onDeepLinkUrls(() => undefined);
    expect(bridge.listenerCount('window.focusChanged')).toBe(1);
    expect(bridge.listenerCount('window.resized')).toBe(1);
    expect(bridge.listenerCount('parlune://tray-action')).toBe(0);
    expect(bridge.listenerCount('parlune://updater-progress')).toBe(0);
    expect(bridge.listenerCount('deepLink.newUrls')).toBe(0);
  });
});
