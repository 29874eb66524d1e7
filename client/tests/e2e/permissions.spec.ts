import { expect, test } from '@playwright/test';
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { freshUsername, registerAccount, storeSession } from './accounts';
import type { Session } from './accounts';

// Channel permission overrides against the real service: the owner hides a channel from everyone
// through the sidebar's permissions dialog, and a member's sidebar no longer lists it.

const textRows = '[data-testid="channel-row"][data-channel-type="text"]';

const bearer = (session: Session) => ({ Authorization: `Bearer ${session.accessToken}` });

async function apiJson<T>(
  request: APIRequestContext,
  method: 'GET' | 'POST',
  url: string,
  session: Session,
  data?: unknown,
): Promise<T> {
  const answer = await request.fetch(url, { method, headers: bearer(session), data });
  if (!answer.ok()) throw new Error(`${method} ${url} answered ${String(answer.status())}`);
  return (await answer.json()) as T;
}

/** A page of its own browser context, signed in with the given session. */
async function pageFor(browser: Browser, session: Session): Promise<Page> {
  const context = await browser.newContext();
  const page = await context.newPage();
  await storeSession(page, session);
  await page.goto('/');
  return page;
}

test('the owner hides a channel from everyone and a member stops seeing it', async ({
  browser,
  request,
}) => {
  test.setTimeout(90_000);
  const owner = await registerAccount(request, freshUsername('keeper'));
  const member = await registerAccount(request, freshUsername('sailor'));

  const server = await apiJson<{ id: string }>(request, 'POST', '/api/servers', owner, {
    name: 'Lighthouse',
  });
  const channels = await apiJson<{ id: string; name: string; type: string }[]>(
    request,
    'GET',
    `/api/servers/${server.id}/channels`,
    owner,
  );
  // The new server's text channel; its voice channel stays visible to the member.
  const hidden = channels.find((channel) => channel.type === 'text');
  if (!hidden) throw new Error('the new server has no text channel');
  const invite = await apiJson<{ code: string }>(
    request,
    'POST',
    `/api/servers/${server.id}/invites`,
    owner,
    {},
  );
  await apiJson(request, 'POST', `/api/invites/${invite.code}/join`, member);

  const memberPage = await pageFor(browser, member);
  const memberRow = memberPage.locator(textRows).filter({ hasText: hidden.name });
  await expect(memberRow).toBeVisible();
  // A member without EditChannels gets no channel menu.
  await memberRow.click({ button: 'right' });
  await expect(memberPage.getByRole('menu')).toHaveCount(0);

  const ownerPage = await pageFor(browser, owner);
  const ownerRow = ownerPage.locator(textRows).filter({ hasText: hidden.name });
  await ownerRow.click({ button: 'right' });
  await ownerPage.getByRole('menuitem', { name: 'Permissions' }).click();
  const dialog = ownerPage.getByTestId('channel-permissions-dialog');
  await expect(dialog.getByText('Choose who can see and use this channel.')).toBeVisible();
  const everyone = dialog.locator('[data-testid="sidebar-rule"][data-target="Everyone"]');
  await expect(everyone).toContainText('@everyone');
  const denyView = everyone.locator('[data-row="deny"] [data-permission="ViewChannel"]');
  await denyView.click();
  await expect(denyView).toHaveAttribute('aria-pressed', 'true');
  await dialog.getByTestId('channel-permissions-save').click();
  await expect(ownerPage.getByText('Permissions updated')).toBeVisible();
  await expect(dialog).toBeHidden();

  // The rule is stored: opened again, the dialog shows it.
  await ownerRow.click({ button: 'right' });
  await ownerPage.getByRole('menuitem', { name: 'Permissions' }).click();
  await expect(
    ownerPage
      .getByTestId('channel-permissions-dialog')
      .locator('[data-target="Everyone"] [data-row="deny"] [data-permission="ViewChannel"]'),
  ).toHaveAttribute('aria-pressed', 'true');
  await ownerPage.keyboard.press('Escape');
  // The owner passes every check and still sees the channel.
  await expect(ownerRow).toBeVisible();

  // The member's list follows, whether by the hub or on the next load.
  await memberPage.reload();
  await expect(memberPage.getByTestId('sidebar-server')).toHaveText('Lighthouse');
  await expect(memberPage.getByTestId('channel-row').first()).toBeVisible();
  await expect(memberRow).toHaveCount(0);

  await memberPage.context().close();
  await ownerPage.context().close();
});
