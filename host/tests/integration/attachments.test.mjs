// A file attached in the desktop window reaches storage through the host, and its card saves it where
// the user chooses through the save dialog.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { answerSaveDialog, DesktopSession, Host, typeInSaveDialog, waitFor } from './harness.mjs';
import { api, register, signIn, startService } from './service.mjs';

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

test('an attached file is uploaded by the host and saved through the save dialog', async () => {
  const owner = await register('attach');
  await api('POST', '/servers', { name: 'Liman' }, owner.token);
  const source = path.join(session.root, 'liman-raporu.pdf');
  const content = '%PDF-1.4 liman raporu, ölçümler ve çizelgeler';
  writeFileSync(source, content);

  const host = await Host.start(session);
  try {
    const { page } = host;
    await signIn(page, owner.username);
    await page.waitForSelector('[data-testid="composer-input"]', { timeout: 15000 });
    // Counts uploads the page would send itself; in the desktop window the host sends them.
    await page.evaluate(() => {
      window.pageUploads = 0;
      const open = XMLHttpRequest.prototype.open;
      XMLHttpRequest.prototype.open = function (method, url, ...rest) {
        if (String(url).includes('/storage/')) window.pageUploads += 1;
        return open.call(this, method, url, ...rest);
      };
    });

    const chooser = await page.$('[data-testid="attach-input"]');
    await chooser.uploadFile(source);
    await page.waitForSelector('[data-testid="attachment-chip"]');
    await page.click('[data-testid="composer-send"]');
    const card = await page.waitForSelector('[data-testid="attachment-file"]', { timeout: 15000 });
    assert.match(await card.evaluate((element) => element.textContent), /liman-raporu\.pdf/);
    assert.equal(await page.evaluate(() => window.pageUploads), 0);
    assert.equal(await page.$('[data-testid="attachment-chip"]'), null);

    const target = path.join(session.root, 'kaydedilen.pdf');
    await card.$eval('button', (button) => button.click());
    await answerSaveDialog(session, typeInSaveDialog(session, target));
    await waitFor(() => readFileSync(target, 'utf8') === content, { what: 'the saved file' });
    await waitFor(async () => !(await card.$eval('button', (button) => button.disabled)), {
      what: 'the save button to be ready again',
    });
  } finally {
    await host.stop();
  }
});
