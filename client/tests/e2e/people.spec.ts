import { expect, test } from '@playwright/test';
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import {
  callApi as api,
  expectLiveHub,
  freshUsername,
  openRoom,
  registerAccount,
  storeSession,
} from './accounts';
import type { Session } from './accounts';

// People against the real service, each person in a browser of their own: finding someone and
// becoming friends, writing to each other, groups, the member popout and profile, blocks, and one's
// own profile as others see it.

interface Overview {
  incomingRequests: { friendshipId: string; user: { userId: string } }[];
}

/** Makes the two friends through the API, as their own clients would. */
async function befriend(request: APIRequestContext, asker: Session, answerer: Session) {
  await api(request, asker, 'POST', '/friends/requests', {
    targetUserId: answerer.user.id,
  });
  const overview = await api<Overview>(request, answerer, 'GET', '/friends');
  const incoming = overview.incomingRequests.find((entry) => entry.user.userId === asker.user.id);
  if (!incoming) throw new Error('the request did not arrive');
  await api(request, answerer, 'POST', `/friends/requests/${incoming.friendshipId}/accept`);
}

async function openAs(browser: Browser, session: Session): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  await storeSession(page, session, 'en');
  await page.setViewportSize({ width: 1400, height: 860 });
  await page.goto('/');
  await expect(page.getByTestId('user-dock')).toBeVisible();
  await expectLiveHub(page);
  return page;
}

async function goHome(page: Page) {
  await page.getByRole('button', { name: 'Parlune home space' }).click();
  await expect(page.getByTestId('conversation-inbox')).toBeVisible();
}

/** Types into the shown conversation's composer and sends with Enter. */
async function write(page: Page, text: string) {
  const field = page.getByTestId('conversation-composer').getByTestId('composer-input');
  await field.fill(text);
  await field.press('Enter');
}

const timeline = (page: Page) => page.getByTestId('conversation-timeline');

test('two people find each other, become friends and write to each other live', async ({
  browser,
  request,
}) => {
  const ada = await registerAccount(request, freshUsername('ada'));
  const ben = await registerAccount(request, freshUsername('ben'));
  const adaPage = await openAs(browser, ada);
  const benPage = await openAs(browser, ben);
  await goHome(adaPage);
  await goHome(benPage);

  await adaPage.getByTestId('user-search').locator('input').fill(ben.user.username);
  const result = adaPage.getByTestId('search-result').filter({ hasText: ben.user.username });
  await result.getByTestId('search-send-request').click();
  await expect(result.getByTestId('search-withdraw')).toBeVisible();

  // The request reaches Ben live; accepting it opens his line with Ada.
  const incoming = benPage.getByTestId('incoming-request').filter({ hasText: ada.user.username });
  await incoming.getByTestId('request-accept').click();
  await expect(benPage.getByTestId('centre-title')).toHaveText(ada.user.displayName);
  await write(benPage, 'hello Ada, the tide is in');

  // Ada's inbox gets the new conversation with its last message, and opening it shows the history.
  const row = adaPage.getByTestId('inbox-row').filter({ hasText: ben.user.displayName });
  await expect(row.getByTestId('inbox-row-preview')).toContainText('hello Ada, the tide is in');
  await row.click();
  await expect(timeline(adaPage)).toContainText('hello Ada, the tide is in');
  await write(adaPage, 'hello Ben');
  await expect(timeline(benPage)).toContainText('hello Ben');
  await expect(
    adaPage.getByTestId('friend-row').filter({ hasText: ben.user.username }),
  ).toBeVisible();
});

test('the member popout opens from a message author and from a member row, and leads to a direct message', async ({
  browser,
  request,
}) => {
  const room = await openRoom(request, 'pop', 'Popout Bay');
  await api(request, room.guest, 'POST', `/channels/${room.channelId}/messages`, {
    content: 'ahoy from the guest',
    replyToMessageId: null,
    attachments: [],
  });
  const ownerPage = await openAs(browser, room.owner);
  const guestPage = await openAs(browser, room.guest);

  const popout = ownerPage.getByTestId('member-popout');
  await ownerPage
    .getByTestId('channel-timeline')
    .getByRole('button', { name: room.guest.user.displayName })
    .first()
    .click();
  await expect(popout).toContainText(`@${room.guest.user.username}`);
  await ownerPage.keyboard.press('Escape');
  await expect(popout).toBeHidden();

  await ownerPage
    .getByTestId('member-row')
    .filter({ hasText: room.guest.user.displayName })
    .click();
  await expect(popout).toContainText(`@${room.guest.user.username}`);
  await popout.getByRole('button', { name: 'Open full profile' }).click();
  const profile = ownerPage.getByTestId('profile-dialog');
  await expect(profile.getByTestId('profile-title')).toHaveText(room.guest.user.displayName);
  await profile.getByRole('button', { name: 'Send Message' }).click();

  await expect(profile).toBeHidden();
  await expect(ownerPage.getByTestId('centre-title')).toHaveText(room.guest.user.displayName);
  await write(ownerPage, 'ahoy back, in private');
  await goHome(guestPage);
  await guestPage.getByTestId('inbox-row').filter({ hasText: room.owner.user.displayName }).click();
  await expect(timeline(guestPage)).toContainText('ahoy back, in private');
});

test('a group of three is made from the friends panel and renamed for everyone', async ({
  browser,
  request,
}) => {
  const [cem, deniz, ece] = await Promise.all(
    ['cem', 'deniz', 'ece'].map((name) => registerAccount(request, freshUsername(name))),
  );
  if (!cem || !deniz || !ece) throw new Error('registration failed');
  await befriend(request, cem, deniz);
  await befriend(request, cem, ece);
  const cemPage = await openAs(browser, cem);
  const ecePage = await openAs(browser, ece);
  await goHome(cemPage);
  await goHome(ecePage);

  await cemPage.getByTestId('create-group').click();
  const dialog = cemPage.getByTestId('group-dialog');
  await dialog.getByText(deniz.user.displayName, { exact: true }).click();
  await dialog.getByText(ece.user.displayName, { exact: true }).click();
  await expect(dialog.getByTestId('group-dialog-count')).toContainText('2');
  await dialog.getByTestId('group-dialog-confirm').click();
  // The dialog waits for the service to make the group, which takes a while on a busy test machine.
  await expect(dialog).toBeHidden({ timeout: 15_000 });
  await expect(cemPage.getByTestId('centre-title')).toContainText(deniz.user.displayName);

  await cemPage.getByTestId('conversation-rename').click();
  const rename = cemPage.getByTestId('rename-group-dialog');
  await rename.getByRole('textbox').fill('  Harbour crew  ');
  await rename.getByTestId('rename-group-submit').click();
  await expect(cemPage.getByTestId('centre-title')).toHaveText('Harbour crew');

  // Ece, a member who does not own the group, sees the new name and may neither rename nor add.
  const row = ecePage.getByTestId('inbox-row').filter({ hasText: 'Harbour crew' });
  await row.click();
  await expect(ecePage.getByTestId('centre-title')).toHaveText('Harbour crew');
  await expect(ecePage.getByTestId('conversation-rename')).toHaveCount(0);
  await write(ecePage, 'aboard');
  await expect(timeline(cemPage)).toContainText('aboard');
});

test('a block ends the friendship, closes the direct line and hides the blocker from search', async ({
  browser,
  request,
}) => {
  const room = await openRoom(request, 'blk', 'Block Reef');
  await befriend(request, room.owner, room.guest);
  const line = await api<{ id: string }>(
    request,
    room.owner,
    'POST',
    `/conversations/direct/${room.guest.user.id}`,
  );
  const ownerPage = await openAs(browser, room.owner);
  const guestPage = await openAs(browser, room.guest);
  await goHome(guestPage);
  await guestPage.getByTestId('inbox-row').filter({ hasText: room.owner.user.displayName }).click();
  await expect(
    guestPage.getByTestId('conversation-composer').getByTestId('composer-input'),
  ).toBeVisible();

  // The owner blocks the guest from the member menu of their server.
  await ownerPage
    .getByTestId('member-row')
    .filter({ hasText: room.guest.user.displayName })
    .click({ button: 'right' });
  await ownerPage.getByRole('menuitem', { name: 'Block' }).click();
  await expect(ownerPage.getByText(`${room.guest.user.displayName} blocked`)).toBeVisible();

  // The guest's line closes live, the friendship is gone and the owner cannot be found any more.
  await expect(guestPage.getByTestId('composer-blocked-notice')).toBeVisible();
  await expect(guestPage.getByTestId('friend-row')).toHaveCount(0);
  await guestPage.getByTestId('user-search').locator('input').fill(room.owner.user.username);
  await expect(guestPage.getByTestId('search-empty')).toBeVisible();
  const refused = await request.post(`/api/conversations/${line.id}/messages`, {
    headers: { Authorization: `Bearer ${room.guest.accessToken}` },
    data: { content: 'are you there?' },
  });
  expect(refused.status()).toBe(403);

  // Removing the block from the settings gives the line back to the guest.
  await ownerPage.getByTestId('dock-user-name').click();
  const blocked = ownerPage
    .getByTestId('blocked-user')
    .filter({ hasText: room.guest.user.username });
  await blocked.getByTestId('blocked-unblock').click();
  await expect(ownerPage.getByTestId('blocked-user')).toHaveCount(0);
  await expect(guestPage.getByTestId('composer-blocked-notice')).toBeHidden();
});

// A 1×1 PNG.
const PIXEL = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);

test('a new name and avatar in one’s own profile reach the other member live', async ({
  browser,
  request,
}) => {
  const room = await openRoom(request, 'me', 'Mirror Cove');
  const ownerPage = await openAs(browser, room.owner);
  const guestPage = await openAs(browser, room.guest);
  const ownerRow = guestPage
    .getByTestId('member-row')
    .filter({ hasText: room.owner.user.displayName });
  await expect(ownerRow.locator('img')).toHaveCount(0);

  await ownerPage.getByTestId('dock-user-name').click();
  await ownerPage.getByTestId('avatar-input').setInputFiles({
    name: 'pixel.png',
    mimeType: 'image/png',
    buffer: PIXEL,
  });
  await expect(ownerPage.getByText('Avatar updated.')).toBeVisible();
  await ownerPage.getByTestId('profile-display-name').fill('Captain Mirror');
  await ownerPage.getByTestId('profile-save').click();
  await expect(ownerPage.getByTestId('dock-user-name')).toHaveText('Captain Mirror');

  const renamed = guestPage.getByTestId('member-row').filter({ hasText: 'Captain Mirror' });
  await expect(renamed).toBeVisible();
  await expect(renamed.locator('img')).toHaveCount(1);
});
