// The client's start inside the real host: sign-in, an invite link that arrives before anyone is
// signed in, and the title bar driving the window. The client calls the service at the origin it was
// built with, so a service is started there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { DesktopSession, Host, waitFor } from './harness.mjs';

const origin = 'http://127.0.0.1:5080';
const serviceBinary =
  process.env.PARLUNE_SERVICE_BIN ??
  path.join(process.env.PARLUNE_BUILD_DIR ?? path.resolve(import.meta.dirname, '../../../build'), 'service/parlune-service');
const password = 'host-e2e-password-1';

let session;
let service;
let dataFolder;

async function api(method, route, body, token) {
  const answer = await fetch(`${origin}/api${route}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`${method} ${route} answered ${answer.status}`);
  return answer.json();
}

async function register(prefix) {
  const username = `${prefix}${Date.now().toString(36)}${Math.random().toString(36).slice(2, 6)}`;
  const { documents } = await api('GET', '/legal/catalog');
  const auth = await api('POST', '/auth/register', {
    username,
    email: `${username}@example.test`,
    password,
    acceptedLegalDocuments: documents.filter((d) => d.requiredForRegistration).map(({ slug, version }) => ({ slug, version })),
  });
  return { username, token: auth.accessToken };
}

async function signIn(page, username) {
  await page.waitForSelector('[data-testid="signin-identifier"]', { timeout: 30000 });
  await page.type('[data-testid="signin-identifier"]', username);
  await page.type('[data-testid="signin-password"]', password);
  await page.keyboard.press('Enter');
  await page.waitForSelector('[data-testid="workspace"]', { timeout: 15000 });
}

const text = (page, testId) =>
  page.$eval(`[data-testid="${testId}"]`, (element) => element.textContent).catch(() => null);

before(async () => {
  session = await DesktopSession.start();
  dataFolder = mkdtempSync(path.join(tmpdir(), 'parlune-host-service-'));
  service = spawn(serviceBinary, ['--listen', '127.0.0.1:5080', '--data', dataFolder], { stdio: 'ignore' });
  await waitFor(async () => (await fetch(`${origin}/api/legal/catalog`)).ok, { what: 'the service' });
});

after(async () => {
  service?.kill('SIGTERM');
  await new Promise((resolve) => (service?.exitCode === null ? service.on('exit', resolve) : resolve()));
  rmSync(dataFolder, { recursive: true, force: true });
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
