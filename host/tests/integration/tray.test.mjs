// The tray menu and the client in step: a presence chosen in the tray reaches the client and the
// service, and the client's view of the session comes back to the tray's marks. The tray is clicked
// the way a desktop's tray host does it, over the session bus.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { DesktopSession, Host, waitFor } from './harness.mjs';
import { api, register, signIn, startService, text } from './service.mjs';
import { TrayWatcher, isChecked, isEnabled } from './tray-watcher.mjs';

const presenceLabels = { online: 'Çevrim içi', idle: 'Dışarıda', dnd: 'Meşgul', offline: 'Çevrim dışı' };

let session;
let service;
let tray;

before(async () => {
  session = await DesktopSession.start();
  tray = await TrayWatcher.start(session.bus.address);
  service = await startService();
});

after(async () => {
  tray?.stop();
  await service?.stop();
  await session?.stop();
});

const presenceButton = (page) =>
  page.$eval('[data-testid="presence-button"]', (b) => ({ presence: b.dataset.presence }))
    .catch(() => null);

// The presence whose tray entry is checked, once exactly one is; null otherwise.
async function checkedInTray(menu) {
  const entries = await Promise.all(Object.entries(presenceLabels).map(async ([presence, label]) => [presence, await menu.find(label)]));
  const checked = entries.filter(([, node]) => isChecked(node)).map(([presence]) => presence);
  return checked.length === 1 ? checked[0] : null;
}

test('a presence chosen in the tray reaches the client and the service, and the tray follows the client', async () => {
  const user = await register('tray');
  const host = await Host.start(session);
  try {
    const item = await waitFor(() => tray.itemOf(host.process.pid), { what: 'the host registering its tray icon' });
    const menu = await tray.menu(item);
    await waitFor(() => menu.find('Durum değiştir'), { what: 'the presence submenu in the tray menu' });
    assert.equal(isEnabled(await menu.find('Durum değiştir')), false, 'no presence choice while signed out');
    assert.equal(isEnabled(await menu.find('Çıkış yap')), false, 'no sign-out while signed out');

    await signIn(host.page, user.username);
    await waitFor(async () => isEnabled(await menu.find('Durum değiştir')) && isEnabled(await menu.find('Çıkış yap')), {
      what: 'the signed-in session synced to the tray',
    });
    await waitFor(async () => (await presenceButton(host.page))?.presence === 'online', { what: 'the user online' });

    await menu.click(await menu.find(presenceLabels.dnd));
    // The dock names presences in the page's language; the tray keeps its fixed labels.
    await waitFor(async () => (await presenceButton(host.page))?.presence === 'dnd', {
      what: 'the user dock showing the tray choice',
    });
    await waitFor(async () => (await api('GET', '/users/me', undefined, user.token)).status === 'dnd', {
      what: 'the service storing the tray choice',
    });
    await waitFor(async () => (await checkedInTray(menu)) === 'dnd', { what: 'the tray marking the choice' });

    // A choice made in the client only reaches the tray through the client's sync.
    await host.page.click('[data-testid="presence-button"]');
    // The menu lists online, idle, dnd and offline in that order.
    const idle = await host.page.waitForSelector('::-p-xpath((//*[@role="menuitemradio"])[2])');
    await idle.click();
    await waitFor(async () => (await checkedInTray(menu)) === 'idle', { what: 'the tray following the client' });
    assert.equal((await presenceButton(host.page)).presence, 'idle');
  } finally {
    await host.stop();
  }
});
