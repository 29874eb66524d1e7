// The client's start inside the real host: sign-in, an invite link that arrives before anyone is
// signed in, and the title bar driving the window. The client calls the service at the origin it was
// built with, so a service is started there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { DesktopSession, Host, waitFor } from './harness.mjs';
import { api, register, signIn, startService, text } from './service.mjs';

let session;
let service;

before(async () => {
  session = await DesktopSession.start();
  service = await startService();
});

after(async () => {
  await service?.stop();
  await session?.stop();
});

test('an invite link given at launch while signed out opens its server right after sign-in', async () => {
  const owner = await register('owner');
  const server = await api('POST', '/servers', { name: 'Lantern Bay' }, owner.token);
  const invite = await api('POST', `/servers/${server.id}/invites`, {}, owner.token);
  const guest = await register('guest');

  const host = await Host.start(session, { args: [`parlune://invite/${invite.code}`] });
  try {
    await signIn(host.page, guest.username);
    await waitFor(async () => (await text(host.page, 'sidebar-server')) === 'Lantern Bay', {
      what: 'the invited server on screen',
    });
  } finally {
    await host.stop();
  }
});

test('the title bar minimises, maximises and hides the window', async () => {
  const host = await Host.start(session);
  const state = async (query) => (await host.invoke(`window.${query}`, { label: 'main' })).value;
  const click = (testId) => host.page.click(`[data-testid="titlebar-${testId}"]`);
  try {
    await host.page.waitForSelector('[data-testid="titlebar-minimize"]', { timeout: 30000 });
    assert.equal(await host.page.$eval('[data-testid="titlebar-maximize"]', (b) => b.getAttribute('aria-label')), 'Büyüt');

    await click('maximize');
    await waitFor(() => state('isMaximized'), { what: 'a maximised window' });
    await waitFor(
      async () => (await host.page.$eval('[data-testid="titlebar-maximize"]', (b) => b.getAttribute('aria-label'))) === 'Eski boyuta getir',
      { what: 'the restore label' },
    );

    await click('minimize');
    await waitFor(() => state('isMinimized'), { what: 'a minimised window' });
    await host.invoke('window.unminimize', { label: 'main' });
    await waitFor(async () => !(await state('isMinimized')), { what: 'the window back' });

    await click('close');
    await waitFor(async () => !(await state('isVisible')), { what: 'a hidden window' });
    assert.equal(host.process.exitCode, null, 'closing hides the window; the process keeps running');
  } finally {
    await host.stop();
  }
});
