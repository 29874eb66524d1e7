import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installDesktopHost, removeDesktopHost } from './fakeBridge.testkit';
import type { FakeBridge } from './fakeBridge.testkit';
import {
  checkForAppUpdate,
  closeWindow,
  downloadAttachmentToPath,
  getCurrentDeepLinks,
  installAppUpdate,
  isAutostartEnabled,
  isGlobalShortcutRegistered,
  isNotificationPermissionGranted,
  isWindowFocused,
  isWindowMaximized,
  isWindowMinimized,
  isWindowVisible,
  minimizeWindow,
  openExternalUrl,
  requestWindowAttention,
  setAutostartEnabled,
  setWindowFocus,
  showWindow,
  startWindowDragging,
  syncTrayMenuState,
  toggleMaximizeWindow,
  tokenStorage,
  unminimizeWindow,
  unregisterGlobalShortcut,
  uploadPresignedPost,
  UPLOAD_CONNECTION_FAILED,
} from './index';

let bridge: FakeBridge;

beforeEach(() => {
  bridge = installDesktopHost({ label: 'main' });
});

afterEach(() => {
  removeDesktopHost();
});

interface RequestCase {
  call: string;
  run: () => Promise<unknown>;
  request: string;
  args: Record<string, unknown> | undefined;
  answer: unknown;
  result: unknown;
}

const UPDATE = { version: '0.2.0', currentVersion: '0.1.6', notes: 'Fixes', pubDate: null };

const requestCases: RequestCase[] = [
  {
    call: 'checkForAppUpdate (newer release)',
    run: checkForAppUpdate,
    request: 'check_for_app_update',
    args: undefined,
    answer: UPDATE,
    result: UPDATE,
  },
  {
    call: 'checkForAppUpdate (up to date)',
    run: checkForAppUpdate,
    request: 'check_for_app_update',
    args: undefined,
    answer: null,
    result: null,
  },
  {
    call: 'installAppUpdate',
    run: installAppUpdate,
    request: 'install_app_update',
    args: undefined,
    answer: null,
    result: undefined,
  },
  {
    call: 'syncTrayMenuState',
    run: () => syncTrayMenuState(true, 'dnd'),
    request: 'sync_tray_menu_state',
    args: { isAuthenticated: true, presencePreference: 'dnd' },
    answer: null,
    result: true,
  },
  {
    call: 'downloadAttachmentToPath (saved)',
    run: () => downloadAttachmentToPath('https://files.example.com/a.png', 'a.png'),
    request: 'download_attachment_to_path',
    args: { url: 'https://files.example.com/a.png', fileName: 'a.png' },
    answer: '/home/u/Downloads/a.png',
    result: { status: 'saved', path: '/home/u/Downloads/a.png' },
  },
  {
    call: 'downloadAttachmentToPath (cancelled)',
    run: () => downloadAttachmentToPath('https://files.example.com/a.png', 'a.png'),
    request: 'download_attachment_to_path',
    args: { url: 'https://files.example.com/a.png', fileName: 'a.png' },
    answer: null,
    result: { status: 'cancelled' },
  },
  {
    call: 'openExternalUrl',
    run: () => openExternalUrl('https://WWW.Example.com/a b'),
    request: 'open_external_url',
    args: { url: 'https://WWW.Example.com/a b' },
    answer: null,
    result: undefined,
  },
  {
    call: 'getCurrentDeepLinks',
    run: getCurrentDeepLinks,
    request: 'deepLink.getCurrent',
    args: undefined,
    answer: ['parlune://invite/abc', 42],
    result: ['parlune://invite/abc'],
  },
  {
    call: 'getCurrentDeepLinks (none)',
    run: getCurrentDeepLinks,
    request: 'deepLink.getCurrent',
    args: undefined,
    answer: null,
    result: null,
  },
  {
    call: 'isAutostartEnabled',
    run: isAutostartEnabled,
    request: 'autostart.isEnabled',
    args: undefined,
    answer: true,
    result: true,
  },
  {
    call: 'setAutostartEnabled(true)',
    run: () => setAutostartEnabled(true),
    request: 'autostart.enable',
    args: undefined,
    answer: null,
    result: undefined,
  },
  {
    call: 'setAutostartEnabled(false)',
    run: () => setAutostartEnabled(false),
    request: 'autostart.disable',
    args: undefined,
    answer: null,
    result: undefined,
  },
  {
    call: 'isGlobalShortcutRegistered',
    run: () => isGlobalShortcutRegistered('Alt+Shift+V'),
    request: 'globalShortcut.isRegistered',
    args: { shortcut: 'Alt+Shift+V' },
    answer: false,
    result: false,
  },
  {
    call: 'unregisterGlobalShortcut',
    run: () => unregisterGlobalShortcut('Alt+Shift+V'),
    request: 'globalShortcut.unregister',
    args: { shortcuts: ['Alt+Shift+V'] },
    answer: null,
    result: undefined,
  },
  {
    call: 'isNotificationPermissionGranted (undecided)',
    run: isNotificationPermissionGranted,
    request: 'notification.isPermissionGranted',
    args: undefined,
    answer: null,
    result: null,
  },
  {
    call: 'tokenStorage.load',
    run: () => tokenStorage.load(),
    request: 'credentials.load',
    args: undefined,
    answer: { accessToken: 'a', refreshToken: 'r' },
    result: { accessToken: 'a', refreshToken: 'r' },
  },
  {
    call: 'tokenStorage.load (nothing stored)',
    run: () => tokenStorage.load(),
    request: 'credentials.load',
    args: undefined,
    answer: null,
    result: null,
  },
  {
    call: 'tokenStorage.save',
    run: () => tokenStorage.save({ accessToken: 'a', refreshToken: 'r' }),
    request: 'credentials.save',
    args: { accessToken: 'a', refreshToken: 'r' },
    answer: null,
    result: undefined,
  },
  {
    call: 'tokenStorage.clear',
    run: () => tokenStorage.clear(),
    request: 'credentials.clear',
    args: undefined,
    answer: null,
    result: undefined,
  },
];

const windowCases: [string, () => Promise<unknown>, string, unknown, unknown][] = [
  ['minimizeWindow', minimizeWindow, 'window.minimize', null, undefined],
  ['toggleMaximizeWindow', toggleMaximizeWindow, 'window.toggleMaximize', null, undefined],
  ['closeWindow', closeWindow, 'window.close', null, undefined],
  ['startWindowDragging', startWindowDragging, 'window.startDragging', null, undefined],
  ['showWindow', showWindow, 'window.show', null, undefined],
  ['unminimizeWindow', unminimizeWindow, 'window.unminimize', null, undefined],
  ['setWindowFocus', setWindowFocus, 'window.setFocus', null, undefined],
  ['isWindowFocused', isWindowFocused, 'window.isFocused', true, true],
  ['isWindowVisible', isWindowVisible, 'window.isVisible', false, false],
  ['isWindowMinimized', isWindowMinimized, 'window.isMinimized', true, true],
  ['isWindowMaximized', isWindowMaximized, 'window.isMaximized', false, false],
];

describe('desktop mode: request names and argument shapes', () => {
  it.each(requestCases)('$call sends $request', async ({ run, request, args, answer, result }) => {
    bridge.respond(request, answer);
    await expect(run()).resolves.toEqual(result);
    expect(bridge.calls).toEqual([{ name: request, args }]);
  });

  it.each(windowCases)(
    '%s sends %s with the window label',
    async (_, run, request, answer, result) => {
      bridge.respond(request, answer);
      await expect(run()).resolves.toEqual(result);
      expect(bridge.calls).toEqual([{ name: request, args: { label: 'main' } }]);
    },
  );

  it('requestWindowAttention sends the informational kind with the label', async () => {
    await requestWindowAttention();
    expect(bridge.calls).toEqual([
      {
        name: 'window.requestUserAttention',
        args: { label: 'main', value: { type: 'Informational' } },
      },
    ]);
  });

  it('window requests carry whatever label the host gave the page', async () => {
    removeDesktopHost();
    bridge = installDesktopHost({ label: 'second' });
    await minimizeWindow();
    expect(bridge.calls[0]?.args).toEqual({ label: 'second' });
  });

  it('uploadPresignedPost sends the whole file as an array of byte values', async () => {
    const bytes = new Uint8Array([0, 1, 127, 128, 255]);
    await uploadPresignedPost(
      'https://s3.example.com/b',
      { key: 'k', policy: 'p' },
      'f.bin',
      bytes,
    );
    expect(bridge.calls).toEqual([
      {
        name: 'upload_presigned_post',
        args: {
          url: 'https://s3.example.com/b',
          fields: { key: 'k', policy: 'p' },
          fileName: 'f.bin',
          fileBytes: [0, 1, 127, 128, 255],
        },
      },
    ]);
    const sent = bridge.calls[0]?.args?.fileBytes;
    expect(Array.isArray(sent)).toBe(true);
  });
});

describe('desktop mode: failures', () => {
  const passedThrough: [string, () => Promise<unknown>, string, string][] = [
    [
      'checkForAppUpdate',
      checkForAppUpdate,
      'check_for_app_update',
      'Güncelleme kontrolü yapılamadı.',
    ],
    [
      'installAppUpdate',
      installAppUpdate,
      'install_app_update',
      'Şu anda yeni bir güncelleme bulunamadı.',
    ],
    [
      'syncTrayMenuState',
      () => syncTrayMenuState(false, 'online'),
      'sync_tray_menu_state',
      'Tray menüsü güncellenemedi.',
    ],
    [
      'downloadAttachmentToPath',
      () => downloadAttachmentToPath('ftp://x/y', 'y'),
      'download_attachment_to_path',
      'Yalnızca http veya https dosyaları indirilebilir.',
    ],
    [
      'openExternalUrl',
      () => openExternalUrl('https://example.com'),
      'open_external_url',
      'Varsayılan tarayıcı başlatılamadı.',
    ],
    ['setAutostartEnabled', () => setAutostartEnabled(true), 'autostart.enable', 'denied'],
    [
      'tokenStorage.save',
      () => tokenStorage.save({ accessToken: 'a', refreshToken: 'r' }),
      'credentials.save',
      'no keyring',
    ],
    ['minimizeWindow', minimizeWindow, 'window.minimize', 'not granted'],
  ];

  it.each(passedThrough)(
    '%s rejects with the host failure value as it came',
    async (_, run, request, text) => {
      bridge.fail(request, text);
      await expect(run()).rejects.toBe(text);
    },
  );

  const uploadFailures: [string, unknown][] = [
    ['an error text of the command', 'Dosya yüklenemedi (500).'],
    ['the size refusal', 'Dosya boyutu izin verilen sınırı aşıyor.'],
    ['a decoding message of the bridge', 'missing field `fileBytes`'],
    ['an Error object', new Error('channel closed')],
    ['a non-string value', { code: 7 }],
  ];

  it.each(uploadFailures)(
    'uploadPresignedPost turns %s into the connection text',
    async (_, failure) => {
      bridge.fail('upload_presigned_post', failure);
      const upload = uploadPresignedPost('https://s3.example.com/b', {}, 'f', new Uint8Array([1]));
      await expect(upload).rejects.toThrow(new Error(UPLOAD_CONNECTION_FAILED));
    },
  );

  it('an unexpected answer type is an error, not a silent success', async () => {
    bridge.respond('autostart.isEnabled', 'yes');
    await expect(isAutostartEnabled()).rejects.toThrow(/autostart\.isEnabled/);
  });
});
