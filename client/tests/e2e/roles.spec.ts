import { expect, test } from '@playwright/test';
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { freshUsername, registerAccount, storeSession } from './accounts';

// Roles against the real service: the owner builds two roles, hands one to a member from the member
// list and reorders them by dragging; the member, without ManageRoles, is offered no server settings.

type Session = Awaited<ReturnType<typeof registerAccount>>;

async function asUser<T>(
  request: APIRequestContext,
  session: Session,
  method: 'post',
  url: string,
  data: unknown = {},
): Promise<T> {
  const answer = await request[method](url, {
    data,
    headers: { Authorization: `Bearer ${session.accessToken}` },
  });
  if (!answer.ok()) throw new Error(`${url} answered ${String(answer.status())}`);
  return (await answer.json()) as T;
}

async function openAs(browser: Browser, session: Session): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await page.setViewportSize({ width: 1440, height: 900 });
  await storeSession(page, session);
  await page.goto('/');
  await expect(page.getByTestId('workspace')).toBeVisible();
  return page;
}

async function openSettings(page: Page) {
  await page.getByTestId('dock-server').click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Server settings' }).click();
  const window = page.getByTestId('server-settings');
  // The owner may edit channels too, so the window opens on Permissions, the first tab in order.
  await expect(window.getByRole('tab', { name: 'Permissions' })).toHaveAttribute(
    'aria-selected',
    'true',
  );
  await window.getByRole('tab', { name: 'Roles' }).click();
  await expect(window.getByRole('tab', { name: 'Roles' })).toHaveAttribute('aria-selected', 'true');
  return window;
}

async function createNamedRole(page: Page, name: string, color: string, permission: string) {
  const window = page.getByTestId('server-settings');
  await window.getByRole('button', { name: 'Create role' }).click();
  await expect(page.getByText('Role created').first()).toBeVisible();
  // The toast of an earlier create may still be up: the editor holding the new role is the sign.
  await expect(window.getByTestId('role-name')).toHaveValue('new role');
  await window.getByTestId('role-name').fill(name);
  await window.getByRole('button', { name: color, exact: true }).click();
  await window.getByRole('switch', { name: permission }).click();
  await window.getByTestId('role-save').click();
  await expect(page.getByText('Role updated').first()).toBeVisible();
  await expect(window.getByTestId('role-row').filter({ hasText: name })).toBeVisible();
}

test('the owner builds roles, assigns one from the member list and reorders them', async ({
  browser,
  request,
}) => {
  test.setTimeout(90_000);
  const owner = await registerAccount(request, freshUsername('helm'));
  const crewName = freshUsername('crew');
  const crew = await registerAccount(request, crewName);
  const server = await asUser<{ id: string }>(request, owner, 'post', '/api/servers', {
    name: 'Chart Room',
  });
  const invite = await asUser<{ code: string }>(
    request,
    owner,
    'post',
    `/api/servers/${server.id}/invites`,
  );
  await asUser(request, crew, 'post', `/api/invites/${invite.code}/join`);

  // The member holds no ManageRoles: the dock offers leaving, not settings.
  const crewPage = await openAs(browser, crew);
  await crewPage.getByTestId('dock-server').click({ button: 'right' });
  await expect(crewPage.getByRole('menuitem', { name: 'Leave server' })).toBeVisible();
  await expect(crewPage.getByRole('menuitem', { name: 'Server settings' })).toHaveCount(0);

  const page = await openAs(browser, owner);
  const window = await openSettings(page);
  await createNamedRole(page, 'Navigator', '#3498DB', 'Kick members');
  await createNamedRole(page, 'Lookout', '#E67E22', 'Move members');

  // The colour and the permission survived the snapshot reload.
  await window.getByTestId('role-row').filter({ hasText: 'Navigator' }).click();
  await expect(window.getByTestId('role-name')).toHaveValue('Navigator');
  await expect(window.getByTestId('role-color-picker')).toHaveValue('#3498db');
  await expect(window.getByRole('switch', { name: 'Kick members' })).toHaveAttribute(
    'aria-checked',
    'true',
  );

  // Drag the lower of the two above the other.
  const rows = window.getByTestId('role-row');
  const names = async () =>
    (await rows.allTextContents()).filter((text) => !text.includes('System'));
  const [upper, lower] = await names();
  const from = await rows.filter({ hasText: lower }).boundingBox();
  const to = await rows.filter({ hasText: upper }).boundingBox();
  if (!from || !to || !upper || !lower) throw new Error('the role rows are not laid out');
  await page.mouse.move(from.x + 20, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(from.x + 20, from.y + from.height / 2 - 8, { steps: 4 });
  await page.mouse.move(to.x + 20, to.y + 2, { steps: 8 });
  await page.mouse.up();
  await expect(page.getByText('Role order updated')).toBeVisible();
  await expect.poll(names).toEqual([lower, upper]);

  // Hand the Navigator role to the member from the member list.
  await page.keyboard.press('Escape');
  await expect(window).toBeHidden();
  await page.getByTestId('member-row').filter({ hasText: crewName }).click({ button: 'right' });
  const navigator = page.getByRole('menuitemcheckbox', { name: 'Navigator' });
  await expect(navigator).toHaveAttribute('aria-checked', 'false');
  await navigator.click();
  await expect(navigator).toHaveAttribute('aria-checked', 'true');
  await page.keyboard.press('Escape');
  await page.getByTestId('member-row').filter({ hasText: crewName }).click({ button: 'right' });
  await expect(page.getByRole('menuitemcheckbox', { name: 'Navigator' })).toHaveAttribute(
    'aria-checked',
    'true',
  );
  await page.keyboard.press('Escape');
});
