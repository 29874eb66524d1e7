import { expect, test } from '@playwright/test';
import type { Page } from '@playwright/test';
import { PASSWORD, freshUsername, registerAccount } from './accounts';

async function openSecurity(page: Page) {
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  await page.getByRole('tab', { name: 'Security' }).click();
}

async function signIn(page: Page, identifier: string, password: string) {
  await page.getByTestId('signin-identifier').fill(identifier);
  await page.getByTestId('signin-password').fill(password);
  await page.getByTestId('signin-password').press('Enter');
}

test.describe('signing in and out in English', () => {
  test.use({ locale: 'en-US' });

  test('register, see this device, sign out, and sign back in', async ({ page }) => {
    const username = freshUsername('reg');
    await page.goto('/');
    await page.getByTestId('signin-switch').click();
    await expect(page.getByTestId('signin-mode')).toHaveText('Create account');
    await expect(page.getByTestId('signin-username')).toBeFocused();

    await page.getByTestId('signin-username').fill(username.toUpperCase());
    await expect(page.getByTestId('signin-username')).toHaveValue(username);
    await page.getByTestId('signin-displayName').fill('  Robin Reef  ');
    await page.getByTestId('signin-email').fill(`${username}@example.test`);
    await page.getByTestId('signin-password').fill(PASSWORD);
    await page.getByTestId('signin-submit').click();
    await expect(page.getByTestId('signin-legal-error')).toHaveText(
      'You must accept every current agreement to complete registration.',
    );

    await page.getByTestId('signin-legal-open-terms-of-service').click();
    await expect(page.getByTestId('legal-dialog')).toContainText('Terms of Service');
    await page.keyboard.press('Escape');
    await expect(page.getByTestId('legal-dialog')).toHaveCount(0);
    for (const box of await page
      .locator('input[type=checkbox][data-testid^="signin-legal-"]')
      .all())
      await box.check();
    await page.getByTestId('signin-submit').click();

    await expect(page.getByTestId('dock-user-name')).toHaveText('Robin Reef');
    await openSecurity(page);
    await expect(page.getByTestId('security-session')).toHaveCount(1);
    await expect(page.getByTestId('security-this-device')).toHaveText('this device');
    await expect(page.getByTestId('security-revoke-others')).toBeDisabled();

    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Sign out', exact: true }).click();
    await expect(page.getByTestId('signin-screen')).toBeVisible();
    await page.reload();
    await expect(page.getByTestId('signin-screen')).toBeVisible();

    await signIn(page, username, PASSWORD);
    await expect(page.getByTestId('dock-user-name')).toHaveText('Robin Reef');
    await page.reload();
    await expect(page.getByTestId('dock-user-name')).toHaveText('Robin Reef');
  });

  test('another device can be signed out from here', async ({ page, request }) => {
    const username = freshUsername('dev');
    await registerAccount(request, username);
    await page.goto('/');
    await signIn(page, username, PASSWORD);
    await openSecurity(page);
    await expect(page.getByTestId('security-session')).toHaveCount(2);

    await page.getByTestId('security-revoke').click();
    await expect(page.getByTestId('toast')).toContainText('Session revoked.');
    await expect(page.getByTestId('security-session')).toHaveCount(1);
    await expect(page.getByTestId('security-this-device')).toBeVisible();
  });

  test('a wrong password shows why, and the form stays usable', async ({ page, request }) => {
    const username = freshUsername('wrong');
    await registerAccount(request, username);
    await page.goto('/');
    await signIn(page, username, 'not-the-password');
    await expect(page.getByTestId('signin-error')).toHaveText(
      'The username or password is incorrect.',
    );
    await expect(page.getByTestId('signin-submit')).toBeEnabled();
    await signIn(page, username, PASSWORD);
    await expect(page.getByTestId('workspace')).toBeVisible();
  });
});

test.describe('in Turkish', () => {
  test.use({ locale: 'tr-TR' });

  test('a wrong password shows the Turkish text', async ({ page, request }) => {
    const username = freshUsername('yanlis');
    await registerAccount(request, username);
    await page.goto('/');
    await expect(page.getByTestId('signin-submit')).toHaveText('Giriş yap');
    await signIn(page, username, 'yanlis-sifre');
    await expect(page.getByTestId('signin-error')).toHaveText('Kullanıcı adı veya şifre hatalı.');
  });
});
