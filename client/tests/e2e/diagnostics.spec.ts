import { expect, test } from '@playwright/test';
import { openSignedIn } from './accounts';

// The built page in a plain browser: no host globals, so every desktop feature takes its
// browser-page path.
test.describe('diagnostics page in a browser', () => {
  test.beforeEach(async ({ page, request }) => {
    await openSignedIn(page, request, 'diag', '/?diagnostics');
  });

  test('shows browser mode and the build configuration', async ({ page }) => {
    await expect(page.getByTestId('runtime-mode')).toHaveText('Browser page');
    await expect(page.getByTestId('out-runtime-desktop')).toHaveText('false');
    await expect(page.getByTestId('out-runtime-bridge')).toHaveText('false');
    await expect(page.getByTestId('out-runtime-version')).toHaveText('0.1.6');
    await expect(page.getByTestId('out-runtime-origin')).toHaveText(/^https?:\/\/[^/]+$/);
  });

  test('has a title bar without window controls', async ({ page }) => {
    await expect(page.getByTestId('out-runtime-version')).toBeVisible();
    await expect(page.getByTestId('titlebar')).toBeVisible();
    await expect(page.getByTestId('titlebar-minimize')).toHaveCount(0);
  });

  test('update buttons answer with the desktop-only text', async ({ page }) => {
    const text = 'Updater yalnızca masaüstü uygulamasında çalışır.';
    await page.getByTestId('btn-update-check').click();
    await expect(page.getByTestId('out-update-check')).toHaveText(text);
    await expect(page.getByTestId('out-update-check')).toHaveAttribute('data-state', 'error');
    await page.getByTestId('btn-update-install').click();
    await expect(page.getByTestId('out-update-install')).toHaveText(text);
  });

  test('launch at login reads false and cannot be changed', async ({ page }) => {
    await expect(page.getByTestId('out-autostart')).toHaveText('false');
    await page.getByTestId('btn-autostart-read').click();
    await expect(page.getByTestId('out-autostart')).toHaveText('false');
    await expect(page.getByTestId('out-autostart')).toHaveAttribute('data-state', 'ok');
    await page.getByTestId('btn-autostart-toggle').click();
    await expect(page.getByTestId('out-autostart')).toHaveText(
      'Autostart is only available in the desktop runtime.',
    );
  });

  test('tray sync is skipped and credentials live in local storage', async ({ page }) => {
    await page.getByTestId('btn-tray-sync').click();
    await expect(page.getByTestId('out-tray-sync')).toHaveText(/^skipped/);

    await page.getByTestId('btn-credentials-save').click();
    await expect(page.getByTestId('out-credentials')).toHaveText('null');
    await page.getByTestId('btn-credentials-load').click();
    await expect(page.getByTestId('out-credentials')).toHaveText(
      '{"accessToken":"diagnostics-access-token","refreshToken":"diagnostics-refresh-token"}',
    );
    await page.getByTestId('btn-credentials-clear').click();
    await expect(page.getByTestId('out-credentials')).toHaveText('null');
    await page.getByTestId('btn-credentials-load').click();
    await expect(page.getByTestId('out-credentials')).toHaveText('null');
  });

  test('a non-web link is refused before anything opens', async ({ page }) => {
    await page.getByTestId('input-open-url').fill('ftp://files.example.com/a.txt');
    await page.getByTestId('btn-open-url').click();
    await expect(page.getByTestId('out-open-url')).toHaveText(
      'Yalnızca http veya https bağlantıları açılabilir.',
    );
    await page.getByTestId('btn-link-describe').click();
    await expect(page.getByTestId('out-link-describe')).toHaveText('null');
  });

  test('the static assets the host embeds are served', async ({ request }) => {
    for (const asset of [
      '/favicon.svg',
      '/icons.svg',
      '/rnnoise-worklet.js',
      '/rnnoise-processor.js',
      '/sounds/voice/join.wav',
      '/sounds/voice/out.wav',
    ]) {
      const response = await request.get(asset);
      expect(response.status(), asset).toBe(200);
    }
  });
});
