// Start-up and the OS services around the window: "--hidden", deep links handed over by a second
// launch, launch at login, and the stored token pair.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { DesktopSession, Host, hostBinary, run, waitFor } from './harness.mjs';

let session;

before(async () => {
  session = await DesktopSession.start();
});

after(async () => {
  await session?.stop();
});

test('"--hidden" starts with the window hidden; the same word in capitals does not', async () => {
  for (const [args, visible] of [
    [['--hidden'], false],
    [['--HIDDEN', '--hidden=1'], true],
  ]) {
    const host = await Host.start(session, { args });
    try {
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepEqual(await host.invoke('window.isVisible', { label: 'main' }), { ok: true, value: visible }, args.join(' '));
    } finally {
      await host.stop();
    }
  }
});

test('deep links: the start URLs, then a second launch hands its link to the running app and exits', async () => {
  const host = await Host.start(session, { args: ['parlune://auth?code=first'] });
  try {
    assert.deepEqual(await host.invoke('deepLink.getCurrent'), { ok: true, value: ['parlune://auth?code=first'] });
    await host.page.evaluate(() => {
      window.deepLinks = [];
      return window.__PARLUNE_BRIDGE__.listen('deepLink.newUrls', (urls) => window.deepLinks.push(urls));
    });
    const second = await run(hostBinary, ['parlune://invite/ABC123'], { env: session.env, timeout: 20000 });
    assert.equal(second.stderr.includes('Error'), false);
    const delivered = await waitFor(() => host.page.evaluate(() => window.deepLinks[0]), { what: 'deepLink.newUrls' });
    assert.deepEqual(delivered, ['parlune://invite/ABC123']);
  } finally {
    await host.stop();
  }
});

test('launch at login writes an autostart entry that starts the app hidden, and removes it', async () => {
  const host = await Host.start(session);
  try {
    const entry = path.join(session.env.XDG_CONFIG_HOME, 'autostart', 'parlune.desktop');
    assert.deepEqual(await host.invoke('autostart.isEnabled'), { ok: true, value: false });
    assert.deepEqual(await host.invoke('autostart.enable'), { ok: true, value: null });
    assert.deepEqual(await host.invoke('autostart.isEnabled'), { ok: true, value: true });
    const exec = readFileSync(entry, 'utf8').match(/^Exec=(.*)$/m)[1];
    assert.ok(exec.endsWith(' --hidden'), exec);
    assert.ok(exec.includes(path.resolve(hostBinary)), exec);
    assert.deepEqual(await host.invoke('autostart.disable'), { ok: true, value: null });
    assert.deepEqual(await host.invoke('autostart.isEnabled'), { ok: true, value: false });
  } finally {
    await host.stop();
  }
});

test('the token pair survives a restart in an owner-only file when no keyring runs', async () => {
  const tokens = { accessToken: 'access.jwt.value', refreshToken: 'refresh-secret' };
  let host = await Host.start(session);
  try {
    assert.deepEqual(await host.invoke('credentials.load'), { ok: true, value: null });
    assert.deepEqual(await host.invoke('credentials.save', tokens), { ok: true, value: null });
  } finally {
    await host.stop();
  }
  const stored = readdirSync(session.env.XDG_DATA_HOME, { recursive: true })
    .map((name) => path.join(session.env.XDG_DATA_HOME, name))
    .filter((file) => statSync(file).isFile() && readFileSync(file, 'utf8').includes('refresh-secret'));
  assert.equal(stored.length, 1, 'one credentials file');
  assert.equal(statSync(stored[0]).mode & 0o777, 0o600);

  host = await Host.start(session);
  try {
    assert.deepEqual(await host.invoke('credentials.load'), { ok: true, value: tokens });
    assert.deepEqual(await host.invoke('credentials.clear'), { ok: true, value: null });
    assert.deepEqual(await host.invoke('credentials.load'), { ok: true, value: null });
  } finally {
    await host.stop();
  }
});
