import path from 'node:path';
import { expect, test } from '@playwright/test';
import type { Page } from '@playwright/test';
import { expectLiveHub, freshUsername, PASSWORD, registerAccount } from './accounts';

// The workspace against the real service, which serves the built client at its own origin.
const shotsDir = process.env.PARLUNE_SHOTS_DIR ?? path.join(process.cwd(), 'test-results');

async function signIn(page: Page, username: string): Promise<void> {
  await page.getByTestId('signin-identifier').fill(username);
  await page.getByTestId('signin-password').fill(PASSWORD);
  await page.getByTestId('signin-password').press('Enter');
  await expect(page.getByTestId('workspace')).toBeVisible();
}

test('a new user creates a server, moves between channels, signs out and back in', async ({
  page,
  request,
}) => {
  test.setTimeout(90_000);
  await page.setViewportSize({ width: 1440, height: 900 });
  const username = freshUsername('harbour');
  await registerAccount(request, username);
  await page.goto('/');
  await signIn(page, username);

  // Nothing yet: the empty centre, both placeholders, the user in the dock.
  await expect(
    page.getByRole('heading', { name: 'You do not have a workspace yet' }),
  ).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Standing by' })).toBeVisible();
  await expect(page.getByTestId('dock-user-name')).toHaveText(username);
  await expectLiveHub(page);

  // Create a server from the empty state; it lands in the dock, opened with its channels.
  await page.getByRole('button', { name: 'Add server' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Create your server' });
  const create = dialog.getByRole('button', { name: 'Create server' });
  await expect(create).toBeDisabled();
  await dialog.getByLabel('Server name').fill('  Harbour Lights  ');
  await create.click();
  await expect(dialog).toBeHidden();
  const dockButton = page.getByTestId('dock-server');
  await expect(dockButton).toHaveCount(1);
  await expect(dockButton).toHaveAttribute('aria-label', 'Harbour Lights');
  await expect(dockButton).toHaveAttribute('aria-current', 'true');
  await expect(dockButton).toHaveText('HL');
  await expect(page.getByTestId('sidebar-server')).toHaveText('Harbour Lights');
  const textRows = page.locator('[data-testid="channel-row"][data-channel-type="text"]');
  await expect(textRows.first()).toBeVisible();
  const firstText = (await textRows.first().textContent()) ?? '';
  await expect(textRows.first()).toHaveAttribute('aria-current', 'true');
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  await expect(page.getByTestId('member-row')).toContainText([username]);

  // A voice channel's stage takes the centre, whether or not its room can be joined here; the text
  // channel comes back with its row.
  const voiceRows = page.locator('[data-testid="channel-row"][data-channel-type="voice"]');
  if ((await voiceRows.count()) > 0) {
    await voiceRows.first().click();
    await expect(page.getByTestId('voice-stage')).toBeVisible();
    await textRows.first().click();
    await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  }

  // Home and back.
  await page.getByRole('button', { name: 'Parlune home space' }).click();
  await expect(page.getByTestId('workspace')).toHaveAttribute('data-workspace', 'friends');
  await expect(page.getByRole('heading', { name: 'No conversations yet' })).toBeVisible();
  await dockButton.click();
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(shotsDir, 'workspace-en.png') });
  // A narrow window stacks the columns; the channel list stays reachable.
  await page.setViewportSize({ width: 760, height: 900 });
  await page.getByTestId('sidebar-server').scrollIntoViewIfNeeded();
  await expect(page.getByTestId('sidebar-server')).toBeInViewport();
  await page.screenshot({ path: path.join(shotsDir, 'workspace-narrow-en.png'), fullPage: true });
  await page.setViewportSize({ width: 1440, height: 900 });

  // Sign out and in again: the server is opened straight away.
  await page.getByRole('button', { name: 'Sign out', exact: true }).click();
  await expect(page.getByTestId('signin-screen')).toBeVisible();
  await signIn(page, username);
  await expect(page.getByTestId('sidebar-server')).toHaveText('Harbour Lights');
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);

  // The same page in Turkish.
  await page.evaluate(() =>
    window.localStorage.setItem(
      'parlune-settings',
      JSON.stringify({ state: { localePreference: 'tr' }, version: 0 }),
    ),
  );
  await page.reload();
  await expect(page.getByRole('navigation', { name: 'Sunucu seç' })).toBeVisible();
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  await page.screenshot({ path: path.join(shotsDir, 'workspace-tr.png') });
});

// The delete request itself is covered by the dock's view test: the service does not offer
// DELETE /servers/{id} yet. Here: the typed-name gate and Escape leaving everything as it was.
test('the delete confirmation waits for the exact name and Escape cancels it', async ({
  page,
  request,
}) => {
  const username = freshUsername('light');
  await registerAccount(request, username);
  await page.goto('/');
  await signIn(page, username);
  await page.getByRole('button', { name: 'Add server' }).first().click();
  await page.getByLabel('Server name').fill('Beacon');
  await page.getByRole('button', { name: 'Create server' }).click();
  await expect(page.getByTestId('dock-server')).toHaveAttribute('aria-label', 'Beacon');

  await page.getByTestId('dock-server').click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Delete server' }).click();
  const dialog = page.getByRole('dialog', { name: 'Delete confirmation' });
  const confirm = page.getByTestId('server-removal-confirm');
  const typed = dialog.getByLabel('Confirmation text');
  await expect(confirm).toBeDisabled();
  await typed.fill('beacon');
  await expect(confirm).toBeDisabled();
  await typed.fill(' Beacon ');
  await expect(confirm).toBeEnabled();
  await typed.press('Escape');
  await expect(dialog).toBeHidden();
  await expect(page.getByTestId('dock-server')).toHaveAttribute('aria-label', 'Beacon');
});
