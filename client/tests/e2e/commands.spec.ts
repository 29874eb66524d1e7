import { expect, test } from '@playwright/test';
import type { APIRequestContext, Locator, Page } from '@playwright/test';
import { expectLiveHub, freshUsername, registerAccount, storeSession } from './accounts';

// Bot commands from the composer against the real service started with its demo data: a fresh user
// joins the demo server through its permanent invite and works in #general, where the bots are.

const DEMO_INVITE = 'parlune-demo';

async function openDemoGeneral(page: Page, request: APIRequestContext): Promise<Locator> {
  const session = await registerAccount(request, freshUsername('cmd'));
  const joined = await request.post(`/api/invites/${DEMO_INVITE}/join`, {
    headers: { Authorization: `Bearer ${session.accessToken}` },
  });
  expect(joined.ok()).toBe(true);
  await storeSession(page, session, 'en');
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/');
  const input = page.getByPlaceholder('Send a message to #general', { exact: true });
  await expect(input).toBeVisible();
  // Messages and bot answers come through the hub.
  await expectLiveHub(page);
  return input;
}

const suggestions = (page: Page) => page.getByRole('listbox', { name: 'Command suggestions' });

const suggestion = (page: Page, name: string, bot: string) =>
  suggestions(page).getByRole('option').filter({ hasText: name }).filter({ hasText: bot });

test('a command picked from the suggestions runs and the bot answers', async ({
  page,
  request,
}) => {
  const input = await openDemoGeneral(page, request);
  await input.click();
  await page.keyboard.type('/');
  await expect(suggestions(page)).toBeVisible();
  const listed = await suggestions(page).getByRole('option').count();
  expect(listed).toBeGreaterThan(0);
  expect(listed).toBeLessThanOrEqual(8);

  await page.keyboard.type('pi');
  await suggestion(page, '/ping', 'Parlune Bot').click();
  await expect(input).toHaveValue('/ping ');
  await expect(input).toBeFocused();
  await expect(suggestions(page)).toHaveCount(0);
  await expect(page.getByTestId('command-bar')).toContainText('Parlune Bot');

  const answers = page.getByTestId('channel-timeline').getByText('Pong!', { exact: true });
  const answeredBefore = await answers.count();
  await page.keyboard.press('Enter');
  await expect(input).toHaveValue('');
  await expect(answers).toHaveCount(answeredBefore + 1);
});

test('a command two bots register is not run until one is picked', async ({ page, request }) => {
  const input = await openDemoGeneral(page, request);
  await input.click();
  // The space after the name closes the suggestions, so Enter sends.
  await page.keyboard.type('/roll 2d6');
  await expect(suggestions(page)).toHaveCount(0);
  await page.keyboard.press('Enter');
  await expect(
    page.getByText(
      'This command is registered by more than one bot. Pick a bot from the list and try again.',
    ),
  ).toBeVisible();
  await expect(input).toHaveValue('/roll 2d6');
});

test('a command is not run while a reply is set', async ({ page, request }) => {
  const input = await openDemoGeneral(page, request);
  const message = page.locator('[data-message-id]').last();
  await message.hover();
  await message.getByRole('button', { name: 'Reply' }).click();
  await expect(page.getByTestId('reply-bar')).toBeVisible();

  await input.click();
  await page.keyboard.type('/pin');
  await suggestion(page, '/ping', 'Parlune Bot').click();
  await page.keyboard.press('Enter');
  await expect(
    page.getByText('Slash commands cannot currently be used together with attachments or replies.'),
  ).toBeVisible();
  await expect(input).toHaveValue('/ping ');
});
