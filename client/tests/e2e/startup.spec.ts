import { expect, test } from '@playwright/test';
import type { Page, WebSocketRoute } from '@playwright/test';
import { PASSWORD, freshUsername, openSignedIn, registerAccount } from './accounts';

// The client's start against the real service: an invite in the page address, and the live
// connection going away and coming back.

async function signIn(page: Page, username: string): Promise<void> {
  await page.getByTestId('signin-identifier').fill(username);
  await page.getByTestId('signin-password').fill(PASSWORD);
  await page.getByTestId('signin-password').press('Enter');
}

test('an invite in the page address waits for the sign-in, then its server opens', async ({
  page,
  request,
}) => {
  const owner = await registerAccount(request, freshUsername('owner'));
  const asOwner = { Authorization: `Bearer ${owner.accessToken}` };
  const server = (await (
    await request.post('/api/servers', { headers: asOwner, data: { name: 'Lantern Bay' } })
  ).json()) as { id: string };
  const invite = (await (
    await request.post(`/api/servers/${server.id}/invites`, { headers: asOwner, data: {} })
  ).json()) as { code: string };

  // The guest already has a server of their own, which the first load would open.
  const guestName = freshUsername('guest');
  const guest = await registerAccount(request, guestName);
  await request.post('/api/servers', {
    headers: { Authorization: `Bearer ${guest.accessToken}` },
    data: { name: 'Own Cove' },
  });

  await page.goto(`/?invite=${invite.code}`);
  await expect(page.getByTestId('signin-screen')).toBeVisible();
  await expect(page).toHaveURL(/\/$/);

  await signIn(page, guestName);
  await expect(page.getByTestId('sidebar-server')).toHaveText('Lantern Bay');
  await expect(page.getByTestId('toast').filter({ hasText: 'Invite accepted' })).toBeVisible();
  await expect(page.getByTestId('dock-server')).toHaveCount(2);
});

test('the banner shows a lost connection and the button brings it back', async ({
  page,
  request,
}) => {
  test.setTimeout(90_000);
  // The hub's path is cut and restored here, as if the service stopped and started again.
  let serviceUp = true;
  const sockets: WebSocketRoute[] = [];
  await page.route('**/hubs/chat/negotiate*', (route) =>
    serviceUp ? route.continue() : route.abort('connectionrefused'),
  );
  await page.routeWebSocket(/\/hubs\/chat/, (socket) => {
    if (!serviceUp) {
      void socket.close({ code: 1006 });
      return;
    }
    socket.connectToServer();
    sockets.push(socket);
  });

  await openSignedIn(page, request, 'banner');
  await expect(page.getByTestId('workspace')).toBeVisible();
  const banner = page.getByTestId('connection-banner');
  await expect(banner).toBeHidden();

  serviceUp = false;
  for (const socket of sockets.splice(0)) await socket.close({ code: 1011 });
  await expect(banner).toBeVisible();
  // Automatic retries run out, then only the button is left.
  await expect(banner).toHaveAttribute('data-status', 'disconnected', { timeout: 40_000 });
  await expect(banner).toContainText('Connection lost');
  const reconnect = page.getByTestId('connection-reconnect');
  await expect(reconnect).toHaveText('Reconnect');

  serviceUp = true;
  await reconnect.click();
  await expect(banner).toBeHidden();
});
