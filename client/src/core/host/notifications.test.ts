import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopHost, removeDesktopHost } from './fakeBridge.testkit';
import type { FakeBridge } from './fakeBridge.testkit';
import {
  ensureNotificationPermission,
  notificationPermission,
  showSystemNotification,
} from './notifications';

/** What the host puts in place of the page's Notification interface. */
function stubNotification(initial: NotificationPermission, answer: NotificationPermission) {
  const shown: { title: string; options: NotificationOptions | undefined }[] = [];
  // eslint-disable-next-line @typescript-eslint/no-extraneous-class -- mirrors the page interface
  class HostNotification {
    static permission: NotificationPermission = initial;
    static requestPermission = vi.fn(() => {
      HostNotification.permission = answer;
      return Promise.resolve(answer);
    });
    constructor(title: string, options?: NotificationOptions) {
      shown.push({ title, options });
    }
  }
  vi.stubGlobal('Notification', HostNotification);
  return { shown, HostNotification };
}

let bridge: FakeBridge;

beforeEach(() => {
  bridge = installDesktopHost();
});

afterEach(() => {
  removeDesktopHost();
});

describe('system notifications', () => {
  const cases: [string, NotificationPermission, boolean | null, NotificationPermission, boolean][] =
    [
      ['already granted', 'granted', null, 'denied', true],
      ['granted by the host service', 'default', true, 'denied', true],
      ['granted when asked', 'default', null, 'granted', true],
      ['refused when asked', 'default', false, 'denied', false],
      ['left undecided', 'default', null, 'default', false],
    ];

  it.each(cases)('%s', async (_, initial, hostSays, answer, shows) => {
    bridge.respond('notification.isPermissionGranted', hostSays);
    const { shown } = stubNotification(initial, answer);
    await expect(showSystemNotification('Parlune', 'Hello')).resolves.toBe(shows);
    expect(shown).toEqual(shows ? [{ title: 'Parlune', options: { body: 'Hello' } }] : []);
  });

  it('reads the page permission', () => {
    stubNotification('denied', 'denied');
    expect(notificationPermission()).toBe('denied');
  });

  it('is not used in a browser page', async () => {
    removeDesktopHost();
    const { shown, HostNotification } = stubNotification('granted', 'granted');
    expect(notificationPermission()).toBe('unsupported');
    await expect(ensureNotificationPermission()).resolves.toBe(false);
    await expect(showSystemNotification('t', 'b')).resolves.toBe(false);
    expect(shown).toEqual([]);
    expect(HostNotification.requestPermission).not.toHaveBeenCalled();
  });
});
