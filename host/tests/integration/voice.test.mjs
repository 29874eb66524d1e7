// Voice in the desktop app: its user joins a voice channel from the sidebar and talks with someone in a
// browser through the service's embedded media path; each side's probe hears the other's tone. WebRTC
// must stay on the machine, so this runs only inside the media namespace (the voice stage of
// scripts/test); the plain desktop stage skips it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { DesktopSession, Host, waitFor } from './harness.mjs';
import { api, origin, register, signIn, startService } from './service.mjs';
import { TONES, heardTones, installAudioProbe, mediaFlags } from '../../../client/tests/e2e-voice/voiceMedia.mjs';

const inMediaNamespace = process.env.PARLUNE_IN_MEDIA_NETNS === '1';
const clientDist = path.resolve(import.meta.dirname, '../../../client/dist');
const BOTH = [TONES.first, TONES.second];

let session;
let service;

before(async () => {
  if (!inMediaNamespace) return;
  session = await DesktopSession.start();
  // The browser participant loads the client from the service; Janus gathers on the namespace's veth.
  service = await startService({ args: ['--client-dist', clientDist], env: { PARLUNE_MEDIA_ICE_INTERFACES: 'veth0' } });
});

after(async () => {
  await service?.stop();
  await session?.stop();
});

// Waits until the page hears exactly `heard` among both tones.
async function expectHearing(page, heard, what) {
  let last = [];
  try {
    await waitFor(
      async () => {
        last = heardTones(await page.evaluate((asked) => window.__parluneVoiceProbe.spectrum(asked), BOTH), BOTH);
        return JSON.stringify(last) === JSON.stringify(heard);
      },
      { timeout: 30000, interval: 500, what },
    );
  } catch (error) {
    assert.fail(`${error.message} (heard ${JSON.stringify(last)})`);
  }
}

// Selects the server's voice channel, which joins it; the voice controls appear while it connects, and
// the tones heard afterwards tell that it did.
async function joinFromSidebar(page) {
  await page.click('[data-testid="channel-row"][data-channel-type="voice"]');
  await page.waitForSelector('[data-testid="voice-leave"]', { timeout: 30000 });
}

test('the desktop app and a browser hear each other in a voice channel', { skip: !inMediaNamespace && 'needs the media namespace' }, async () => {
  const owner = await register('deskvoice');
  const guest = await register('webvoice');
  const server = await api('POST', '/servers', { name: 'Harbour Voice' }, owner.token);
  const invite = await api('POST', `/servers/${server.id}/invites`, {}, owner.token);
  await api('POST', `/invites/${invite.code}/join`, undefined, guest.token);

  const host = await Host.start(session, {
    env: { QTWEBENGINE_CHROMIUM_FLAGS: [session.env.QTWEBENGINE_CHROMIUM_FLAGS, ...mediaFlags(TONES.first)].join(' ') },
  });
  const browser = await puppeteer.launch({
    executablePath: process.env.PARLUNE_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', ...mediaFlags(TONES.second)],
  });
  try {
    await host.page.evaluateOnNewDocument(installAudioProbe);
    await host.page.reload();
    await signIn(host.page, owner.username);
    await joinFromSidebar(host.page);

    const page = await browser.newPage();
    await page.evaluateOnNewDocument(installAudioProbe);
    await page.goto(`${origin}/`);
    await signIn(page, guest.username);
    await joinFromSidebar(page);

    await expectHearing(host.page, [TONES.second], 'the browser heard in the desktop app');
    await expectHearing(page, [TONES.first], 'the desktop app heard in the browser');
  } finally {
    await browser.close();
    await host.stop();
  }
});
