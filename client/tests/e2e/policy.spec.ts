import { expect, test } from '@playwright/test';
import type { Page } from '@playwright/test';
import {
  callApi,
  expectLiveHub,
  freshUsername,
  openRoom,
  registerAccount,
  signInThroughForm,
} from './accounts';
import { startOtherService } from './otherService';

// The page keeps its tokens in local storage, so the service sends it with a policy that runs only
// its own code, talks only to its own service and refuses to be framed; and the page works under it,
// wherever the service that serves it listens.

/** Records every policy violation of the page from its first script on. */
async function watchViolations(page: Page): Promise<() => Promise<string[]>> {
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { policyViolations: string[] }).policyViolations = seen;
    document.addEventListener('securitypolicyviolation', (event) => {
      seen.push(`${event.effectiveDirective} ${event.blockedURI}`);
    });
  });
  return () =>
    page.evaluate(() => (window as unknown as { policyViolations: string[] }).policyViolations);
}

test('every page answer carries the policy, framing refusal and referrer rule', async ({
  request,
}) => {
  for (const address of ['/', '/en/invite/abc?code=x']) {
    const headers = (await request.get(address)).headers();
    const policy = headers['content-security-policy'] ?? '';
    expect(policy).toContain("frame-ancestors 'none'");
    expect(policy).toMatch(/script-src 'self' 'wasm-unsafe-eval'(;|$)/);
    expect(policy).not.toContain('unsafe-inline');
    expect(headers['x-frame-options']).toBe('DENY');
    expect(headers['referrer-policy']).toBe('no-referrer');
    expect(headers['x-content-type-options']).toBe('nosniff');
  }
});

test('another page cannot show the client in a frame', async ({ page, baseURL }) => {
  await page.setContent(`<iframe src="${String(baseURL)}/"></iframe>`);
  const frame = page.frames()[1];
  await expect.poll(() => frame?.url()).toMatch(/^chrome-error:/);
  await expect(page.frameLocator('iframe').getByTestId('signin-screen')).toHaveCount(0);
});

test('signing in and working in a channel break no rule of the policy', async ({
  page,
  request,
}) => {
  const violations = await watchViolations(page);
  const room = await openRoom(request, 'csp', 'Harbour Policy');
  await page.goto('/');
  await signInThroughForm(page, room.guest.user.username);
  await expect(page.getByTestId('channel-timeline')).toBeVisible();
  await expectLiveHub(page);

  // A message from the other member arrives over the hub's WebSocket.
  await callApi(request, room.owner, 'POST', `/channels/${room.channelId}/messages`, {
    content: 'policy check',
    replyToMessageId: null,
    attachments: [],
  });
  await expect(page.getByTestId('channel-timeline')).toContainText('policy check');
  expect(await violations()).toEqual([]);
});

test('a page served by a service on another port signs in to that service', async ({
  page,
  playwright,
  baseURL,
}) => {
  const other = await startOtherService();
  try {
    const api = await playwright.request.newContext({ baseURL: other.origin });
    const username = freshUsername('port');
    await registerAccount(api, username);
    await api.dispose();

    const violations = await watchViolations(page);
    const toSuiteService: string[] = [];
    page.on('request', (sent) => {
      if (sent.url().startsWith(String(baseURL))) toSuiteService.push(sent.url());
    });
    await page.goto(`${other.origin}/`);
    await signInThroughForm(page, username);
    await expect(page.getByTestId('workspace')).toBeVisible();
    await expectLiveHub(page);
    expect(toSuiteService).toEqual([]);
    expect(await violations()).toEqual([]);
  } finally {
    await other.stop();
  }
});
