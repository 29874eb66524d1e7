import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopHost, removeDesktopHost } from './fakeBridge.testkit';
import {
  ACCESS_TOKEN_KEY,
  AUTOSTART_DESKTOP_ONLY,
  checkForAppUpdate,
  closeWindow,
  downloadAttachmentToPath,
  getCurrentDeepLinks,
  GLOBAL_SHORTCUT_DESKTOP_ONLY,
  hasHostBridge,
  installAppUpdate,
  isAutostartEnabled,
  isDesktopFlag,
  isGlobalShortcutRegistered,
  isWindowMaximized,
  isWindowMinimized,
  minimizeWindow,
  onDeepLinkUrls,
  onTrayAction,
  onUpdaterProgress,
  onWindowFocusChanged,
  onWindowResized,
  openExternalUrl,
  REFRESH_TOKEN_KEY,
  registerGlobalShortcut,
  setAutostartEnabled,
  showSystemNotification,
  ensureNotificationPermission,
  startWindowDragging,
  syncTrayMenuState,
  tokenStorage,
  UPDATER_DESKTOP_ONLY,
  UPLOAD_CONNECTION_FAILED,
  uploadPresignedPost,
} from './index';

beforeEach(() => {
  removeDesktopHost();
  localStorage.clear();
});

afterEach(() => {
  removeDesktopHost();
});

describe('desktop mode detection', () => {
  const cases: [string, () => void, boolean, boolean][] = [
    ['no globals', () => undefined, false, false],
    ['flag and bridge', () => installDesktopHost(), true, true],
    ['bridge without the flag', () => installDesktopHost({ desktopFlag: false }), false, true],
    [
      'a flag that is not the boolean true',
      () => {
        (window as { __PARLUNE_DESKTOP__?: unknown }).__PARLUNE_DESKTOP__ = 'true';
      },
      false,
      false,
    ],
    [
      'a bridge without functions',
      () => {
        (window as { __PARLUNE_BRIDGE__?: unknown }).__PARLUNE_BRIDGE__ = { label: 'main' };
      },
      false,
      false,
    ],
  ];

  it.each(cases)('%s', (_, setUp, flag, bridge) => {
    setUp();
    expect(isDesktopFlag()).toBe(flag);
    expect(hasHostBridge()).toBe(bridge);
  });
});

describe('browser mode: fixed answers and texts', () => {
  const throwing: [string, () => Promise<unknown>, string][] = [
    ['checkForAppUpdate', checkForAppUpdate, UPDATER_DESKTOP_ONLY],
    ['installAppUpdate', installAppUpdate, UPDATER_DESKTOP_ONLY],
    ['setAutostartEnabled(true)', () => setAutostartEnabled(true), AUTOSTART_DESKTOP_ONLY],
    ['setAutostartEnabled(false)', () => setAutostartEnabled(false), AUTOSTART_DESKTOP_ONLY],
    [
      'registerGlobalShortcut',
      () => registerGlobalShortcut('Alt+Shift+V', () => undefined),
      GLOBAL_SHORTCUT_DESKTOP_ONLY,
    ],
  ];

  it.each(throwing)('%s throws its desktop-only text', async (_, run, text) => {
    await expect(run()).rejects.toThrow(new Error(text));
  });

  it('the update texts are the Turkish desktop-only sentence', () => {
    expect(UPDATER_DESKTOP_ONLY).toBe('Updater yalnızca masaüstü uygulamasında çalışır.');
    expect(AUTOSTART_DESKTOP_ONLY).toBe('Autostart is only available in the desktop runtime.');
  });

  it('update requests fail before touching a bridge that lacks the desktop flag', async () => {
    const bridge = installDesktopHost({ desktopFlag: false });
    await expect(checkForAppUpdate()).rejects.toThrow(UPDATER_DESKTOP_ONLY);
    await expect(installAppUpdate()).rejects.toThrow(UPDATER_DESKTOP_ONLY);
    expect(bridge.calls).toEqual([]);
  });

  const answering: [string, () => Promise<unknown>, unknown][] = [
    ['isAutostartEnabled', isAutostartEnabled, false],
    ['syncTrayMenuState (skipped)', () => syncTrayMenuState(true, 'online'), false],
    ['getCurrentDeepLinks', getCurrentDeepLinks, null],
    ['isGlobalShortcutRegistered', () => isGlobalShortcutRegistered('Alt+Shift+V'), false],
    ['minimizeWindow (nothing to do)', minimizeWindow, undefined],
    ['closeWindow (nothing to do)', closeWindow, undefined],
    ['startWindowDragging (nothing to do)', startWindowDragging, undefined],
    ['isWindowMaximized', isWindowMaximized, false],
    ['isWindowMinimized', isWindowMinimized, false],
    ['ensureNotificationPermission', ensureNotificationPermission, false],
    ['showSystemNotification', () => showSystemNotification('t', 'b'), false],
  ];

  it.each(answering)('%s answers without a host', async (_, run, expected) => {
    await expect(run()).resolves.toEqual(expected);
  });

  const subscriptions: [string, (handler: (payload: unknown) => void) => Promise<() => void>][] = [
    ['onTrayAction', onTrayAction],
    ['onUpdaterProgress', onUpdaterProgress],
    ['onDeepLinkUrls', onDeepLinkUrls],
    ['onWindowFocusChanged', onWindowFocusChanged],
    ['onWindowResized', onWindowResized],
  ];

  it.each(subscriptions)('%s resolves at once with a no-op unsubscribe', async (_, subscribe) => {
    const handler = vi.fn();
    const unsubscribe = await subscribe(handler);
    expect(typeof unsubscribe).toBe('function');
    expect(() => unsubscribe()).not.toThrow();
    expect(handler).not.toHaveBeenCalled();
  });
});

describe('browser mode: saving an attachment', () => {
  it('clicks a temporary link and counts it as saved', async () => {
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(this);
      expect(this.isConnected).toBe(true);
    });

    const result = await downloadAttachmentToPath('https://files.example.com/r.pdf', 'report.pdf');

    expect(result).toEqual({ status: 'saved', path: null });
    expect(clicked).toHaveLength(1);
    const link = clicked[0]!;
    expect(link.href).toBe('https://files.example.com/r.pdf');
    expect(link.download).toBe('report.pdf');
    expect(link.target).toBe('_blank');
    expect(link.rel).toBe('noreferrer');
    expect(link.isConnected).toBe(false);
  });
});

describe('browser mode: uploading to storage', () => {
  /** Answers the one request it gets with a status, or fails it as a network error (null). */
  function installFakeXhr(status: number | null) {
    const sent: { method: string; url: string; body: FormData; headers: string[] }[] = [];
    class FakeXhr {
      upload: { onprogress: ((event: ProgressEvent) => void) | null } = { onprogress: null };
      onload: (() => void) | null = null;
      onerror: (() => void) | null = null;
      status = 0;
      private target = { method: '', url: '' };
      private headers: string[] = [];
      open(method: string, url: string) {
        this.target = { method, url };
      }
      setRequestHeader(name: string) {
        this.headers.push(name);
      }
      send(body: FormData) {
        sent.push({ ...this.target, body, headers: this.headers });
        queueMicrotask(() => {
          this.upload.onprogress?.({
            lengthComputable: true,
            loaded: 5,
            total: 10,
          } as ProgressEvent);
          if (status === null) {
            this.onerror?.();
            return;
          }
          this.status = status;
          this.onload?.();
        });
      }
    }
    vi.stubGlobal('XMLHttpRequest', FakeXhr);
    return sent;
  }

  const upload = (onProgress?: (share: number) => void) =>
    uploadPresignedPost(
      'https://storage.example.com/bucket',
      { key: 'u/1/a.txt', 'Content-Type': 'text/plain', policy: 'p', 'x-amz-signature': 's' },
      'a.txt',
      new TextEncoder().encode('hello'),
      onProgress,
    );

  it('posts the fields in order, then the file as "file", and reports progress', async () => {
    const sent = installFakeXhr(204);
    const shares: number[] = [];
    await expect(upload((share) => shares.push(share))).resolves.toBeUndefined();
    expect(sent).toHaveLength(1);
    const { method, url, body, headers } = sent[0]!;
    expect(url).toBe('https://storage.example.com/bucket');
    expect(method).toBe('POST');
    expect(headers).toEqual([]);
    expect([...body.entries()].map(([name]) => name)).toEqual([
      'key',
      'Content-Type',
      'policy',
      'x-amz-signature',
      'file',
    ]);
    const file = body.get('file') as File;
    expect(file.name).toBe('a.txt');
    const text = await new Promise<unknown>((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsText(file);
    });
    expect(text).toBe('hello');
    expect(shares).toEqual([0.5]);
  });

  const failures: [string, number | null, string][] = [
    ['a network failure', null, UPLOAD_CONNECTION_FAILED],
    ['404', 404, 'Dosya depolama alanı hazır değil.'],
    ['413', 413, 'Dosya boyutu izin verilen sınırı aşıyor.'],
    ['403', 403, 'Dosya yüklenemedi (403).'],
    ['500', 500, 'Dosya yüklenemedi (500).'],
  ];

  it.each(failures)('%s ends with its text', async (_, status, text) => {
    installFakeXhr(status);
    await expect(upload()).rejects.toThrow(new Error(text));
  });
});

describe('browser mode: opening a link', () => {
  it('opens a new context without opener and referrer, then clears its opener', async () => {
    const opened = { opener: {} as unknown };
    const open = vi.spyOn(window, 'open').mockReturnValue(opened as unknown as Window);
    await openExternalUrl('https://example.com/x');
    expect(open).toHaveBeenCalledWith('https://example.com/x', '_blank', 'noopener,noreferrer');
    expect(opened.opener).toBeNull();
  });

  it('takes the null answer of a noopener open as success', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(openExternalUrl('https://example.com/x')).resolves.toBeUndefined();
    expect(open).toHaveBeenCalledOnce();
  });

  it('rejects when the browser refuses to open', async () => {
    vi.spyOn(window, 'open').mockImplementation(() => {
      throw new Error('blocked');
    });
    await expect(openExternalUrl('https://example.com/x')).rejects.toThrow('blocked');
  });
});

describe('browser mode: token storage', () => {
  it('keeps the pair in local storage', async () => {
    await expect(tokenStorage.load()).resolves.toBeNull();
    await tokenStorage.save({ accessToken: 'acc', refreshToken: 'ref' });
    expect(localStorage.getItem(ACCESS_TOKEN_KEY)).toBe('acc');
    expect(localStorage.getItem(REFRESH_TOKEN_KEY)).toBe('ref');
    await expect(tokenStorage.load()).resolves.toEqual({ accessToken: 'acc', refreshToken: 'ref' });
    await tokenStorage.clear();
    expect(localStorage.getItem(ACCESS_TOKEN_KEY)).toBeNull();
    await expect(tokenStorage.load()).resolves.toBeNull();
  });

  it('half a pair counts as none', async () => {
    localStorage.setItem(ACCESS_TOKEN_KEY, 'acc');
    await expect(tokenStorage.load()).resolves.toBeNull();
  });
});
