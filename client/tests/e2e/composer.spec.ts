import { expect, test } from '@playwright/test';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { callApi as api, expectLiveHub, openRoom, storeSession } from './accounts';
import type { Room, Session } from './accounts';

// The channel composer against the real service: one member writes, a second browser watches.

/** Two members of a fresh server with two mentionable roles, and its first text channel. */
async function openRoomWithRoles(request: APIRequestContext): Promise<Room> {
  const room = await openRoom(request, 'cm', 'Shoal');
  for (const [name, colorHex] of [
    ['Divers', '#f59e0b'],
    ['Crew', '#34d399'],
  ]) {
    const role = await api<{ id: string }>(
      request,
      room.owner,
      'POST',
      `/servers/${room.serverId}/roles`,
      { name },
    );
    await api(request, room.owner, 'PATCH', `/servers/${room.serverId}/roles/${role.id}`, {
      name,
      colorHex,
      mentionable: true,
    });
  }
  return room;
}

async function openAs(page: Page, session: Session, language: 'en' | 'tr' = 'en'): Promise<void> {
  await storeSession(page, session, language);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/');
  await expect(page.getByTestId('channel-timeline')).toBeVisible();
  await expectLiveHub(page);
}

async function twoMembers(browser: import('@playwright/test').Browser, room: Room) {
  const writer = await (await browser.newContext()).newPage();
  const watcher = await (await browser.newContext()).newPage();
  await openAs(writer, room.owner);
  await openAs(watcher, room.guest);
  return { writer, watcher };
}

const input = (page: Page): Locator => page.getByTestId('composer-input');
const rowWith = (page: Page, text: string): Locator =>
  page.locator('[data-message-id]', { hasText: text });

test('mentions picked from the suggestions reach the other member as pills, and a reply quotes', async ({
  browser,
  request,
}) => {
  const room = await openRoomWithRoles(request);
  const { writer, watcher } = await twoMembers(browser, room);
  const guestName = room.guest.user.displayName;

  await input(writer).click();
  await input(writer).pressSequentially(`hello @${guestName.slice(0, 6)}`);
  const suggestions = writer.getByTestId('mention-suggestions');
  await expect(suggestions).toContainText(`@${room.guest.user.username}`);
  await input(writer).press('Enter');
  await input(writer).pressSequentially('and @Div');
  await expect(suggestions).toContainText('Divers');
  await input(writer).press('Enter');
  await expect(input(writer)).toHaveValue(`hello @${guestName} and @Divers `);
  await input(writer).press('Enter');
  await expect(input(writer)).toHaveValue('');

  const greeting = rowWith(watcher, 'hello');
  await expect(greeting.locator('.mention-pill')).toHaveText([`@${guestName}`, '@Divers']);
  await expect(rowWith(writer, 'hello').locator('.mention-pill')).toHaveCount(2);

  await greeting.hover();
  await greeting.getByRole('button', { name: 'Reply' }).click();
  await expect(watcher.getByTestId('reply-bar')).toContainText(`hello @${guestName} and @Divers`);
  await input(watcher).fill('glad to be here');
  await input(watcher).press('Enter');
  await expect(watcher.getByTestId('reply-bar')).toHaveCount(0);

  const answer = rowWith(writer, 'glad to be here');
  await expect(answer.getByTestId('reply-quote')).toContainText(`hello @${guestName} and @Divers`);
});

test('a sent message is edited and deleted in place while the other member watches', async ({
  browser,
  request,
}) => {
  const room = await openRoomWithRoles(request);
  const { writer, watcher } = await twoMembers(browser, room);

  await input(writer).fill('first words');
  await writer.getByTestId('composer-send').click();
  await expect(rowWith(watcher, 'first words')).toBeVisible();
  // Someone else's message offers neither edit nor delete.
  await rowWith(watcher, 'first words').hover();
  await expect(rowWith(watcher, 'first words').getByTestId('message-edit')).toHaveCount(0);

  const own = rowWith(writer, 'first words');
  await own.hover();
  await own.getByTestId('message-edit').click();
  const editor = writer.getByTestId('message-editor-input');
  await expect(editor).toBeFocused();
  await editor.fill('final words');
  await editor.press('Enter');
  await expect(writer.getByTestId('message-editor')).toHaveCount(0);
  await expect(rowWith(watcher, 'final words')).toContainText('Edited');

  const edited = rowWith(writer, 'final words');
  await edited.hover();
  await edited.getByTestId('message-delete').click();
  await writer.getByTestId('delete-message-confirm').click();
  await expect(rowWith(writer, 'final words')).toHaveCount(0);
  await expect(rowWith(watcher, 'final words')).toHaveCount(0);
});

test('the composer with its suggestions open, in English and Turkish', async ({
  browser,
  request,
}) => {
  const room = await openRoomWithRoles(request);
  for (const language of ['en', 'tr'] as const) {
    const page = await (await browser.newContext()).newPage();
    await openAs(page, room.owner, language);
    await input(page).click();
    await input(page).pressSequentially('@');
    await expect(page.getByTestId('mention-suggestions')).toContainText('Divers');
    // "c" matches the guest's name and the Crew role: both sections show.
    await input(page).pressSequentially('c');
    await expect(page.getByTestId('mention-suggestions')).toContainText('Crew');
    await page.screenshot({
      path: `../docs/screenshots/browser-composer-${language}.png`,
    });
    await page.context().close();
  }
});
