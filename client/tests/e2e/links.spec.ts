import { expect, test } from '@playwright/test';
import { callApi, freshUsername, registerAccount, storeSession } from './accounts';
import type { Session } from './accounts';

// Links that sign in or join a server come from anyone, so a signed-in user is asked first.

const nameOf = (session: Session) => session.user.displayName || session.user.username;

test('someone else’s sign-in link asks first; declining keeps the session', async ({
  page,
  request,
}) => {
  const sender = await registerAccount(request, freshUsername('sender'));
  const { code } = await callApi<{ code: string }>(request, sender, 'POST', '/auth/handoff');
  const user = await registerAccount(request, freshUsername('user'));
  await storeSession(page, user);

  await page.goto(`/?code=${code}`);
  const dialog = page.getByTestId('link-confirmation');
  await expect(dialog).toContainText(nameOf(user));
  await expect(page).toHaveURL(/\/$/);
  await expect(page.getByTestId('link-confirmation-cancel')).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(dialog).toHaveCount(0);
  await expect(page.getByTestId('dock-user-name')).toHaveText(nameOf(user));

  // Declining did not use the code up: opened again and confirmed from the keyboard, it signs in.
  await page.goto(`/?code=${code}`);
  await expect(page.getByTestId('link-confirmation-cancel')).toBeFocused();
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await expect(page.getByTestId('dock-user-name')).toHaveText(nameOf(sender));
});

test('an invite link names its server and joins only when confirmed', async ({ page, request }) => {
  const owner = await registerAccount(request, freshUsername('owner'));
  const server = await callApi<{ id: string }>(request, owner, 'POST', '/servers', {
    name: 'Lantern Reach',
  });
  const invite = await callApi<{ code: string }>(
    request,
    owner,
    'POST',
    `/servers/${server.id}/invites`,
    {},
  );
  const guest = await registerAccount(request, freshUsername('guest'));
  await storeSession(page, guest);

  await page.goto(`/?invite=${invite.code}`);
  const dialog = page.getByTestId('link-confirmation');
  await expect(dialog).toContainText('Lantern Reach');
  await expect(page.getByTestId('dock-server')).toHaveCount(0);
  await page.getByTestId('link-confirmation-confirm').click();
  await expect(page.getByTestId('sidebar-server')).toHaveText('Lantern Reach');
  await expect(page.getByTestId('toast').filter({ hasText: 'Invite accepted' })).toBeVisible();
});
