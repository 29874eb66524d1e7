// The real host: the page gets the bridge, requests are answered or refused with their exact texts,
// events and callback channels reach the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { DesktopSession, Host, waitFor, xdotool } from './harness.mjs';

let session;
let host;

before(async () => {
  session = await DesktopSession.start();
  host = await Host.start(session);
});

after(async () => {
  await host?.stop();
  await session?.stop();
});

test('the page sees the bridge object and the desktop flag', async () => {
  const seen = await host.page.evaluate(() => ({
    flag: window.__PARLUNE_DESKTOP__,
    label: window.__PARLUNE_BRIDGE__.label,
    functions: ['invoke', 'listen', 'transformCallback', 'unregisterCallback'].map(
      (name) => typeof window.__PARLUNE_BRIDGE__[name],
    ),
    secureContext: window.isSecureContext,
    policy: document.head.firstElementChild.getAttribute('http-equiv'),
  }));
  assert.deepEqual(seen, {
    flag: true,
    label: 'main',
    functions: ['function', 'function', 'function', 'function'],
    secureContext: true,
    policy: 'Content-Security-Policy',
  });
});

test('the six commands answer or fail with their exact texts', async () => {
  const cases = [
    ['download_attachment_to_path', { url: 'not a url', fileName: 'a.txt' }, false, 'Geçersiz dosya bağlantısı.'],
    ['download_attachment_to_path', { url: 'ftp://example.com/a', fileName: 'a.txt' }, false,
      'Yalnızca http veya https dosyaları indirilebilir.'],
    ['upload_presigned_post', { url: '::', fields: {}, fileName: 'a', fileBytes: [1] }, false,
      'Geçersiz yükleme bağlantısı.'],
    ['upload_presigned_post', { url: 'file:///tmp/x', fields: {}, fileName: 'a', fileBytes: [1] }, false,
      'Yalnızca http veya https yükleme bağlantıları desteklenir.'],
    ['open_external_url', { url: 'nope' }, false, 'Geçersiz bağlantı.'],
    ['open_external_url', { url: 'mailto:someone@example.com' }, false,
      'Yalnızca http veya https bağlantıları açılabilir.'],
    ['check_for_app_update', {}, false, 'Updater yapılandırması okunamadı.'],
    ['install_app_update', {}, false, 'Updater yapılandırması okunamadı.'],
    ['sync_tray_menu_state', { isAuthenticated: true, presencePreference: 'dnd' }, true, null],
  ];
  for (const [name, args, ok, value] of cases) {
    assert.deepEqual(await host.invoke(name, args), { ok, value }, name);
  }
});

test('unknown, ungranted and malformed requests are refused, never silently accepted', async () => {
  const cases = [
    ['shell.execute', { program: 'rm' }, 'unknown request "shell.execute"'],
    ['updater.check', {}, 'request "updater.check" is not allowed for window "main"'],
    ['download_attachment_to_path', { url: 'https://example.com/a' },
      'invalid arguments for "download_attachment_to_path": missing "fileName"'],
    ['sync_tray_menu_state', { isAuthenticated: 'yes', presencePreference: 'online' },
      'invalid arguments for "sync_tray_menu_state": "isAuthenticated" must be a boolean'],
  ];
  for (const [name, args, value] of cases) {
    assert.deepEqual(await host.invoke(name, args), { ok: false, value }, name);
  }
});

test('the policy blocks a request to a host outside the service domain', async () => {
  const blocked = await host.page.evaluate(
    () =>
      new Promise((resolve) => {
        document.addEventListener('securitypolicyviolation', (event) => resolve(event.violatedDirective), { once: true });
        const image = new Image();
        image.src = 'https://images.example.org/cat.png';
        setTimeout(() => resolve(null), 5000);
      }),
  );
  assert.equal(blocked, 'img-src');
});

test('closing the window hides it and the page keeps its state', async () => {
  await host.page.evaluate(() => {
    window.keptState = 'still here';
  });
  const isVisible = async () => (await host.invoke('window.isVisible', { label: 'main' })).value;
  assert.equal(await isVisible(), true);
  for (let i = 0; i < 2; i += 1) {
    assert.deepEqual(await host.invoke('window.close', { label: 'main' }), { ok: true, value: null });
    await waitFor(async () => (await isVisible()) === false, { what: 'the window to hide' });
  }
  assert.equal(host.process.exitCode, null, 'the process keeps running');
  await host.invoke('window.show', { label: 'main' });
  await waitFor(isVisible, { what: 'the window to show again' });
  assert.equal(await host.page.evaluate(() => window.keptState), 'still here');
  assert.deepEqual(await host.invoke('window.close', { label: 'other' }), {
    ok: false,
    value: 'window "other" not found',
  });
});

test('window controls minimise and maximise, and the page hears about it', async () => {
  await host.page.evaluate(() => {
    window.sizes = [];
    window.__PARLUNE_BRIDGE__.listen('window.resized', (size) => window.sizes.push(size));
  });
  await host.invoke('window.toggleMaximize', { label: 'main' });
  await waitFor(async () => (await host.invoke('window.isMaximized', { label: 'main' })).value, { what: 'maximised' });
  await waitFor(() => host.page.evaluate(() => window.sizes.length > 0), { what: 'a resize event' });
  await host.invoke('window.toggleMaximize', { label: 'main' });
  await waitFor(async () => !(await host.invoke('window.isMaximized', { label: 'main' })).value, { what: 'restored' });
  await host.invoke('window.minimize', { label: 'main' });
  await waitFor(async () => (await host.invoke('window.isMinimized', { label: 'main' })).value, { what: 'minimised' });
  await host.invoke('window.unminimize', { label: 'main' });
  await waitFor(async () => !(await host.invoke('window.isMinimized', { label: 'main' })).value, { what: 'unminimised' });
});

test('a global shortcut press and release reach the callback channel', async () => {
  await host.page.evaluate(() => {
    window.shortcutMessages = [];
    const channel = window.__PARLUNE_BRIDGE__.transformCallback((message) => window.shortcutMessages.push(message));
    return window.__PARLUNE_BRIDGE__.invoke('globalShortcut.register', {
      shortcuts: ['CommandOrControl+Shift+K'],
      handler: channel,
    });
  });
  assert.deepEqual(await host.invoke('globalShortcut.isRegistered', { shortcut: 'CommandOrControl+Shift+K' }), {
    ok: true,
    value: true,
  });
  await xdotool(session, 'key', 'ctrl+shift+k');
  const messages = await waitFor(
    () => host.page.evaluate(() => (window.shortcutMessages.length >= 2 ? window.shortcutMessages : null)),
    { what: 'the shortcut messages' },
  );
  assert.deepEqual(messages.map((m) => [m.shortcut, m.state]), [
    ['CommandOrControl+Shift+K', 'Pressed'],
    ['CommandOrControl+Shift+K', 'Released'],
  ]);
  assert.equal(typeof messages[0].id, 'number');

  await host.invoke('globalShortcut.unregister', { shortcuts: ['CommandOrControl+Shift+K'] });
  await xdotool(session, 'key', 'ctrl+shift+k');
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(await host.page.evaluate(() => window.shortcutMessages.length), 2);
  const unreadable = await host.invoke('globalShortcut.register', { shortcuts: ['Hyper+K'], handler: 1 });
  assert.equal(unreadable.ok, false);
});

test('a page notification reaches the desktop notification service', async () => {
  const permission = await host.page.evaluate(async () => [Notification.permission, await Notification.requestPermission()]);
  assert.deepEqual(permission, ['granted', 'granted']);
  await host.page.evaluate(() => new Notification('Yeni mesaj', { body: 'Deniz: merhaba', extra: { id: 1 } }));
  const received = await waitFor(() => session.notifications().find((n) => n.summary === 'Yeni mesaj'), {
    what: 'the notification',
  });
  assert.equal(received.body, 'Deniz: merhaba');
  assert.equal(received.appName, 'Parlune');
});

// (New windows are refused too, but a debugger attached through puppeteer holds every new page
// until it attaches, so window.open cannot be driven from here.)
test('the page cannot navigate away from its own origin', async () => {
  const before = host.page.url();
  await host.page.evaluate(() => {
    window.stillThisDocument = true;
    const link = document.createElement('a');
    link.href = 'https://example.org/elsewhere';
    document.body.append(link);
    link.click();
    link.remove();
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(host.page.url(), before);
  assert.equal(await host.page.evaluate(() => window.stillThisDocument), true);
  assert.match(host.log(), /navigation refused: "https:\/\/example\.org\/elsewhere"/);
});

// A link dropped on the window starts a navigation from the browser side, as Page.navigate does here;
// Chromium lets those reach data: and about: pages. A data: page is refused before it loads; about:blank
// commits without asking the host, which then reopens the application.
test('the window never stays on a data: or about: page', async () => {
  const home = host.page.url();
  const cdp = await host.page.createCDPSession();
  try {
    await host.page.evaluate(() => {
      window.stillThisDocument = true;
    });
    await cdp.send('Page.navigate', { url: 'data:text/html,<title>replaced</title>' });
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(host.page.url(), home);
    assert.equal(await host.page.evaluate(() => window.stillThisDocument), true);
    assert.match(host.log(), /navigation refused: "data:text\/html,/);

    await cdp.send('Page.navigate', { url: 'about:blank' });
    await waitFor(
      async () => host.page.url() === home && (await host.page.evaluate(() => Boolean(window.__PARLUNE_BRIDGE__))),
      { what: 'the application back in the window' },
    );
    assert.match(host.log(), /navigation refused: "about:blank" \(reopening the application\)/);
  } finally {
    await cdp.detach();
  }
});
