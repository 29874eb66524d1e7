import { expect, test } from '@playwright/test';
import type { APIRequestContext, Page } from '@playwright/test';
import { freshUsername, registerAccount, storeSession } from './accounts';

// The overlays of the signed-in page against the real service: the quick switcher by keyboard and the
// settings dialog switching the interface language.

async function signInWithServer(page: Page, request: APIRequestContext, serverName: string) {
  const session = await registerAccount(request, freshUsername('overlay'));
  const created = await request.post('/api/servers', {
    data: { name: serverName },
    headers: { Authorization: `Bearer ${session.accessToken}` },
  });
  expect(created.ok()).toBe(true);
  await storeSession(page, session, 'en');
  await page.goto('/');
}

const row = (page: Page, name: string) =>
  page
    .getByTestId('quick-switcher-row')
    .filter({ has: page.locator('.switcher-row__name', { hasText: new RegExp(`^${name}$`) }) });

test('the quick switcher opens a channel by keyboard', async ({ page, request }) => {
  await signInWithServer(page, request, 'Harbor');
  const input = page.getByTestId('quick-switcher-input');

  // Channels are offered once the server's data has arrived.
  await expect(async () => {
    await page.keyboard.press('Control+k');
    await expect(input).toBeFocused({ timeout: 500 });
    await expect(row(page, 'General')).toHaveCount(1, { timeout: 500 });
  }).toPass();

  await input.fill('gen');
  const rows = page.getByTestId('quick-switcher-row');
  await expect(rows).toHaveCount(2);
  await expect(rows.first()).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('ArrowUp');
  await expect(rows.last()).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('ArrowDown');
  await expect(rows.first()).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('ArrowDown');
  await expect(row(page, 'General')).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('Enter');
  await expect(page.getByTestId('quick-switcher')).toHaveCount(0);

  await page.keyboard.press('Control+k');
  await expect(input).toHaveValue('');
  await expect(row(page, 'General')).toHaveAttribute('aria-current', 'true');
  await expect(row(page, 'general')).not.toHaveAttribute('aria-current', 'true');
  await expect(row(page, 'Harbor')).toHaveAttribute('aria-current', 'true');
  await page.keyboard.press('Escape');
  await expect(page.getByTestId('quick-switcher')).toHaveCount(0);
});

test('choosing Turkish in the settings redraws the page in Turkish', async ({ page, request }) => {
  await signInWithServer(page, request, 'Liman');
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  const dialog = page.getByRole('dialog');
  await expect(dialog.getByRole('heading', { name: 'Control center' })).toBeVisible();
  await expect(page.getByRole('tab', { name: 'Voice & video' })).toHaveAttribute(
    'aria-selected',
    'true',
  );
  await page.screenshot({ path: '/work/shots/settings-dialog-en.png' });

  await dialog.getByTestId('select-language').selectOption('tr');
  await expect(dialog.getByRole('heading', { name: 'Kontrol merkezi' })).toBeVisible();
  await expect(page.getByRole('tab', { name: 'Ses ve video' })).toBeVisible();
  await expect(page.locator('html')).toHaveAttribute('lang', 'tr');
  await page.screenshot({ path: '/work/shots/settings-dialog-tr.png' });

  await page.getByRole('tab', { name: 'Uygulama' }).click();
  await expect(dialog).toContainText(
    'Otomatik başlatma yalnızca masaüstü uygulamasında kullanılabilir.',
  );
  await page.getByRole('button', { name: 'Güncellemeleri kontrol et' }).click();
  await expect(page.getByTestId('toast-stack')).toContainText('Updater henüz yapılandırılmadı.');
  await page.screenshot({ path: '/work/shots/settings-dialog-tr-app.png' });
});
