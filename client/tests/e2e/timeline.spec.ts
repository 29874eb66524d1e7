import { expect, test } from '@playwright/test';
import type { APIRequestContext, Locator, Page, WebSocketRoute } from '@playwright/test';
import { callApi as api, expectLiveHub, openRoom, storeSession } from './accounts';
import type { Room, Session } from './accounts';

// The channel timeline against the real service. Messages are posted through the API, as another
// member's client would.

interface Posted {
  id: string;
}

function post(request: APIRequestContext, session: Session, channelId: string, content: string) {
  return api<Posted>(request, session, 'POST', `/channels/${channelId}/messages`, {
    content,
    replyToMessageId: null,
    attachments: [],
  });
}

async function postMany(request: APIRequestContext, room: Room, count: number): Promise<Posted[]> {
  const posted: Posted[] = [];
  for (let index = 1; index <= count; index += 1)
    posted.push(await post(request, room.owner, room.channelId, `history line ${String(index)}`));
  return posted;
}

async function openAs(page: Page, session: Session, address = '/'): Promise<void> {
  await storeSession(page, session);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(address);
  await expect(page.getByTestId('channel-timeline')).toBeVisible();
}

const row = (page: Page, id: string): Locator => page.locator(`[data-message-id="${id}"]`);

test("two members in one channel see each other's messages as they are sent", async ({
  browser,
  request,
}) => {
  const room = await openRoom(request, 'tl', 'Tideline');
  const ownerPage = await (await browser.newContext()).newPage();
  const guestPage = await (await browser.newContext()).newPage();
  await openAs(ownerPage, room.owner);
  await openAs(guestPage, room.guest);
  await expect(guestPage.getByText('There is no trace in this channel yet')).toBeVisible();
  // Both have joined the channel's group once the hub is up.
  await expectLiveHub(ownerPage);
  await expectLiveHub(guestPage);

  const hello = await post(request, room.owner, room.channelId, 'hello from the owner');
  const reply = await post(request, room.guest, room.channelId, 'hello back');
  for (const page of [ownerPage, guestPage]) {
    await expect(row(page, hello.id)).toContainText('hello from the owner');
    await expect(row(page, reply.id)).toContainText('hello back');
  }
});

test('scrolling to the top loads older pages and the message in view stays put', async ({
  page,
  request,
}) => {
  test.setTimeout(90_000);
  const room = await openRoom(request, 'tl', 'Tideline');
  const posted = await postMany(request, room, 130);
  await openAs(page, room.guest);
  const newest = posted.at(-1);
  if (!newest) throw new Error('nothing posted');
  await expect(row(page, newest.id)).toBeVisible();

  const scroller = page.getByTestId('channel-timeline');
  const firstOfPage = posted[80];
  // The first message of the page may lose its header once its author's older messages arrive above
  // it; the one after it, and the whole view below, must not move.
  const inView = posted[81];
  if (!firstOfPage || !inView) throw new Error('fewer messages than posted');
  // The older page is held until the place of the reader's message is taken.
  let release: () => void = () => undefined;
  const held = new Promise<void>((resolve) => {
    release = resolve;
  });
  await page.route(/\/messages\?.*before=/, async (route) => {
    await held;
    await route.continue();
  });
  const older = page.waitForResponse((answer) => /\/messages\?.*before=/.test(answer.url()));
  await scroller.evaluate((element) => {
    element.scrollTop = 0;
  });
  await expect(scroller.getByText('Loading...')).toBeVisible();
  const before = await row(page, inView.id).boundingBox();
  release();
  await older;
  await expect(row(page, posted[79]?.id ?? '')).toHaveCount(1);
  // Rows just added are placed at an estimated height until measured; on a busy machine the
  // measurements may take a few frames to come in, after which the reader's row must be back in place.
  await expect
    .poll(async () => {
      const after = await row(page, inView.id).boundingBox();
      return before && after ? Math.abs(after.y - before.y) : Infinity;
    })
    .toBeLessThan(2);

  // Further up until nothing older is left: the start of the channel shows above the first message.
  await expect(async () => {
    await scroller.evaluate((element) => {
      element.scrollTop = 0;
    });
    await expect(page.getByTestId('timeline-history-start')).toBeVisible({ timeout: 1_000 });
  }).toPass({ timeout: 20_000 });
  await expect(row(page, posted[0]?.id ?? '')).toBeVisible();

  // A reader up in the history is not pulled down by a new message (it only lengthens the list).
  const place = await row(page, posted[0]?.id ?? '').boundingBox();
  const length = await scroller.evaluate((element) => element.scrollHeight);
  const late = await post(request, room.owner, room.channelId, 'while reading old lines');
  await expect
    .poll(() => scroller.evaluate((element) => element.scrollHeight))
    .toBeGreaterThan(length);
  expect((await row(page, posted[0]?.id ?? '').boundingBox())?.y).toBe(place?.y);
  await expect(row(page, late.id)).toHaveCount(0);
});

test('a message link shows an old message highlighted in the middle of its context', async ({
  page,
  request,
}) => {
  test.setTimeout(90_000);
  const room = await openRoom(request, 'tl', 'Tideline');
  const posted = await postMany(request, room, 120);
  const target = posted[20];
  if (!target) throw new Error('fewer messages than posted');
  await openAs(page, room.guest, `/?jump=${room.serverId}/${room.channelId}/${target.id}`);

  const targetRow = row(page, target.id);
  await expect(targetRow).toHaveClass(/message-row--highlighted/);
  await expect(row(page, posted[0]?.id ?? '')).toHaveCount(1);
  await expect(row(page, posted[119]?.id ?? '')).toHaveCount(0);
  // Centred once the rows around it have their final heights.
  await expect
    .poll(async () => {
      const box = await targetRow.boundingBox();
      const view = await page.getByTestId('channel-timeline').boundingBox();
      if (!box || !view) return Infinity;
      return Math.abs(box.y + box.height / 2 - (view.y + view.height / 2));
    })
    .toBeLessThan(24);
  // The link is taken from the address, so a reload does not jump again.
  expect(new URL(page.url()).searchParams.has('jump')).toBe(false);
  await expect(targetRow).not.toHaveClass(/message-row--highlighted/, { timeout: 6_000 });
});

test('the New divider and the read state come back after a reload', async ({ page, request }) => {
  test.setTimeout(90_000);
  const room = await openRoom(request, 'tl', 'Tideline');
  const seen = await post(request, room.owner, room.channelId, 'read already');
  await request.fetch(`/api/channels/${room.channelId}/read-state`, {
    method: 'PUT',
    data: { lastReadMessageId: seen.id },
    headers: { Authorization: `Bearer ${room.guest.accessToken}` },
  });
  const fresh = await postMany(request, room, 3);

  // The reader's report is held back at first: the divider must come from the service's markers.
  let reportsAllowed = false;
  await page.route('**/read-state', (route) =>
    reportsAllowed || route.request().method() !== 'PUT' ? route.continue() : route.abort(),
  );
  await openAs(page, room.guest);
  const divider = page.getByTestId('unread-divider');
  await expect(divider).toHaveCount(1);
  const dividerIsBefore = (id: string) =>
    page.evaluate(
      (messageId) =>
        document
          .querySelector(`[data-message-id="${messageId}"]`)
          ?.parentElement?.querySelector('[data-testid="unread-divider"]') !== null,
      id,
    );
  expect(await dividerIsBefore(fresh[0]?.id ?? '')).toBe(true);
  await page.reload();
  await expect(divider).toHaveCount(1);

  // Once reports may pass, the view reports what it shows. The page being replaced may send that
  // report itself and be gone before its answer arrives, so the service's state is what is awaited.
  reportsAllowed = true;
  await page.reload();
  const readState = () =>
    api<{ unreadCount: number; lastReadMessageId: string }>(
      request,
      room.guest,
      'GET',
      `/channels/${room.channelId}/read-state`,
    );
  await expect.poll(async () => (await readState()).lastReadMessageId).toBe(fresh[2]?.id);
  await page.reload();
  await expect(row(page, fresh[2]?.id ?? '')).toBeVisible();
  await expect(divider).toHaveCount(0);
  expect(await readState()).toMatchObject({ unreadCount: 0, lastReadMessageId: fresh[2]?.id });
});

test('a message sent while the live connection was cut shows up once it is back', async ({
  page,
  request,
}) => {
  test.setTimeout(90_000);
  const room = await openRoom(request, 'tl', 'Tideline');
  let hubUp = true;
  const sockets: WebSocketRoute[] = [];
  await page.route('**/hubs/chat/negotiate*', (route) =>
    hubUp ? route.continue() : route.abort('connectionrefused'),
  );
  await page.routeWebSocket(/\/hubs\/chat/, (socket) => {
    if (!hubUp) {
      void socket.close({ code: 1006 });
      return;
    }
    socket.connectToServer();
    sockets.push(socket);
  });
  const first = await post(request, room.owner, room.channelId, 'before the cut');
  await openAs(page, room.guest);
  await expect(row(page, first.id)).toBeVisible();
  await expectLiveHub(page);

  hubUp = false;
  for (const socket of sockets.splice(0)) await socket.close({ code: 1011 });
  const banner = page.getByTestId('connection-banner');
  await expect(banner).toBeVisible();
  const missed = await post(request, room.owner, room.channelId, 'sent during the cut');
  await expect(row(page, missed.id)).toHaveCount(0);

  hubUp = true;
  await expect(banner).toBeHidden({ timeout: 30_000 });
  await expect(row(page, missed.id)).toContainText('sent during the cut');
  await expect(row(page, first.id)).toHaveCount(1);
});
