import path from 'node:path';
import { deflateSync } from 'node:zlib';
import { expect, test } from '@playwright/test';
import type { Download, Page } from '@playwright/test';
import { expectLiveHub, openRoom, storeSession } from './accounts';
import type { Session } from './accounts';

// Files in a channel against the real service and its storage: attached by the chooser and by a drop,
// uploaded with progress, sent, and seen, previewed and downloaded by another member.

const shotsDir = process.env.PARLUNE_SHOTS_DIR ?? path.join(process.cwd(), 'test-results');

async function openAs(page: Page, session: Session): Promise<void> {
  await storeSession(page, session);
  await page.setViewportSize({ width: 1280, height: 860 });
  await page.goto('/');
  await expect(page.getByTestId('composer-input')).toBeVisible();
  await expectLiveHub(page);
}

/** A small PNG of one colour, so the preview and the timeline have a real image to draw. */
function solidPng(width: number, height: number, [r, g, b]: [number, number, number]): Buffer {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes: Buffer) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = (crcTable[(c ^ byte) & 0xff] ?? 0) ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type: string, data: Buffer) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(width).fill([r, g, b]).flat())]);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(Array<Buffer>(height).fill(row)))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const harbour = {
  name: 'harbour.png',
  mimeType: 'image/png',
  buffer: solidPng(480, 300, [22, 184, 220]),
};
const reportText = '%PDF-1.4 harbour report';

const chip = (page: Page, name: string) =>
  page.getByTestId('attachment-chip').filter({ hasText: name });

/** Drops a PDF on the channel panel the way a file manager would. */
async function dropReport(page: Page, title = 'Drop files'): Promise<void> {
  const panel = page.getByTestId('text-channel-panel');
  const dataTransfer = await page.evaluateHandle((text) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([text], 'report.pdf', { type: 'application/pdf' }));
    return transfer;
  }, reportText);
  await panel.dispatchEvent('dragenter', { dataTransfer });
  await expect(page.getByTestId('drop-overlay')).toContainText(title);
  await panel.dispatchEvent('dragover', { dataTransfer });
  await panel.dispatchEvent('drop', { dataTransfer });
  await expect(page.getByTestId('drop-overlay')).toBeHidden();
}

/** A browser download, whether it starts in the page or in the new context the link opens. */
function nextDownload(page: Page): Promise<Download> {
  return new Promise((resolve) => {
    page.once('download', resolve);
    page.context().once('page', (popup) => popup.once('download', resolve));
  });
}

test('files sent by one member are shown, previewed and downloaded by another', async ({
  browser,
  request,
}) => {
  test.setTimeout(60_000);
  const room = await openRoom(request, 'at', 'Harbour');
  const ownerPage = await (await browser.newContext()).newPage();
  const guestPage = await (await browser.newContext()).newPage();
  await openAs(ownerPage, room.owner);
  await openAs(guestPage, room.guest);

  // Held for a moment, so the chip is seen while it uploads.
  await ownerPage.route('**/storage/uploads', async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 700));
    await route.continue();
  });
  await ownerPage.getByTestId('attach-input').setInputFiles(harbour);
  await dropReport(ownerPage);
  await expect(chip(ownerPage, 'harbour.png')).toContainText('KB');
  await expect(chip(ownerPage, 'report.pdf')).toContainText('23 B');
  await expect(chip(ownerPage, 'harbour.png').locator('img')).toBeVisible();

  await ownerPage.getByTestId('composer-input').fill('plans for the harbour');
  await ownerPage.getByTestId('composer-send').click();
  const uploading = ownerPage.locator('[data-testid="attachment-chip"][data-status="uploading"]');
  await expect(uploading).toContainText('Uploading');
  await expect(uploading.getByRole('progressbar')).toBeVisible();
  await expect(ownerPage.getByTestId('attachment-chip')).toHaveCount(0);

  const image = guestPage.getByTestId('attachment-image');
  const card = guestPage.getByTestId('attachment-file');
  await expect(image).toContainText('harbour.png');
  await expect(card).toContainText('report.pdf');
  await expect(card.getByRole('button')).toHaveText('Download');
  await expect
    .poll(() => image.locator('img').evaluate((element: HTMLImageElement) => element.naturalWidth))
    .toBe(480);

  await image.click();
  const preview = guestPage.getByRole('dialog', { name: 'Image preview: harbour.png' });
  await expect(preview).toBeVisible();
  await expect(preview.locator('.image-preview__image')).toBeVisible();
  await expect(preview.getByRole('button', { name: 'Download' })).toBeVisible();
  await guestPage.keyboard.press('Escape');
  await expect(preview).toBeHidden();

  const download = nextDownload(guestPage);
  await card.getByRole('button', { name: 'Download' }).click();
  const saved = await download;
  expect(saved.suggestedFilename()).toBe('report.pdf');
  await expect(guestPage.getByText('Download started')).toBeVisible();

  // The pictures: the sent message above two new chips, in both languages.
  for (const language of ['en', 'tr'] as const) {
    if (language === 'tr') {
      await ownerPage.evaluate(() =>
        window.localStorage.setItem(
          'parlune-settings',
          JSON.stringify({ state: { localePreference: 'tr' }, version: 0 }),
        ),
      );
      await ownerPage.reload();
      await expect(ownerPage.getByTestId('composer-input')).toBeVisible();
    }
    await ownerPage.unroute('**/storage/uploads');
    await ownerPage.getByTestId('attach-input').setInputFiles(harbour);
    await dropReport(ownerPage, language === 'en' ? 'Drop files' : 'Dosyaları bırak');
    await expect(ownerPage.getByTestId('attachment-chip')).toHaveCount(2);
    await expect(ownerPage.getByTestId('attachment-image').locator('img')).toBeVisible();
    await ownerPage.mouse.move(0, 0);
    await ownerPage.screenshot({
      path: path.join(shotsDir, `browser-attachments-${language}.png`),
    });
  }
});

test('a file the storage refuses is marked on its chip and nothing is sent', async ({
  page,
  request,
}) => {
  const room = await openRoom(request, 'at', 'Harbour');
  await openAs(page, room.owner);
  await page.route('**/storage/uploads', (route) => route.fulfill({ status: 413 }));

  await page
    .getByTestId('attach-input')
    .setInputFiles({ name: 'big.bin', mimeType: '', buffer: Buffer.from('too big') });
  await page.getByTestId('composer-send').click();

  const failed = page.locator('[data-testid="attachment-chip"][data-status="error"]');
  await expect(failed).toContainText('The file could not be uploaded');
  await expect(
    page.getByRole('alert').filter({ hasText: 'The file could not be uploaded' }),
  ).toBeVisible();
  await expect(page.getByTestId('attachment-file')).toHaveCount(0);
});
