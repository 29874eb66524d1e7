// Accounts for browser tests, made straight through the API of the service that serves the page.
import { expect } from '@playwright/test';
import type { APIRequestContext, Page } from '@playwright/test';

export const PASSWORD = 'e2e-password-1';

export interface Session {
  user: { id: string; username: string; displayName: string };
  accessToken: string;
  refreshToken: string;
}
type AuthAnswer = Session;

/** A user name no other test of this run uses. */
export function freshUsername(prefix: string): string {
  return `${prefix}${Date.now().toString(36)}${Math.random().toString(36).slice(2, 6)}`;
}

/** Registers an account that accepts every required agreement. */
export async function registerAccount(
  request: APIRequestContext,
  username: string,
): Promise<AuthAnswer> {
  const catalog = (await (await request.get('/api/legal/catalog')).json()) as {
    documents: { slug: string; version: string; requiredForRegistration: boolean }[];
  };
  const answer = await request.post('/api/auth/register', {
    data: {
      username,
      email: `${username}@example.test`,
      password: PASSWORD,
      acceptedLegalDocuments: catalog.documents
        .filter((document) => document.requiredForRegistration)
        .map(({ slug, version }) => ({ slug, version })),
    },
  });
  if (!answer.ok()) throw new Error(`registration answered ${String(answer.status())}`);
  return (await answer.json()) as AuthAnswer;
}

/** Signs in through the form of the sign-in screen shown on `page`. */
export async function signInThroughForm(page: Page, username: string, password = PASSWORD) {
  await page.getByTestId('signin-identifier').fill(username);
  await page.getByTestId('signin-password').fill(password);
  await page.getByTestId('signin-password').press('Enter');
}

/** Opens the page already signed in, as a page with a stored session does. */
export async function openSignedIn(
  page: Page,
  request: APIRequestContext,
  prefix: string,
  address = '/',
) {
  const session = await registerAccount(request, freshUsername(prefix));
  await storeSession(page, session);
  await page.goto(address);
}

/**
 * Gives the page's next loads the stored session of `session` (once: a later sign-out sticks), and
 * the interface language when one is given.
 */
export async function storeSession(page: Page, session: Session, language?: 'en' | 'tr') {
  await page.addInitScript(
    ({ stored, language }) => {
      if (window.localStorage.getItem('user')) return;
      window.localStorage.setItem('accessToken', stored.accessToken);
      window.localStorage.setItem('refreshToken', stored.refreshToken);
      window.localStorage.setItem('user', JSON.stringify(stored.user));
      if (language)
        window.localStorage.setItem(
          'parlune-settings',
          JSON.stringify({ state: { localePreference: language }, version: 0 }),
        );
    },
    { stored: session, language },
  );
}

/** One API request as `session`; a failure throws naming the route and the status. */
export async function callApi<T>(
  request: APIRequestContext,
  session: Session,
  method: 'GET' | 'POST' | 'PATCH' | 'PUT' | 'DELETE',
  path: string,
  data?: unknown,
): Promise<T> {
  const answer = await request.fetch(`/api${path}`, {
    method,
    data,
    headers: { Authorization: `Bearer ${session.accessToken}` },
  });
  if (!answer.ok()) throw new Error(`${method} ${path} answered ${String(answer.status())}`);
  const text = await answer.text();
  return (text ? JSON.parse(text) : undefined) as T;
}

/** Two members of a fresh server: the owner and a guest who joined by invite. */
export interface Room {
  owner: Session;
  guest: Session;
  serverId: string;
  /** The server's first text channel. */
  channelId: string;
}

/** Registers an owner and a guest (names start with `prefix`) and gives them a server of their own. */
export async function openRoom(
  request: APIRequestContext,
  prefix: string,
  serverName: string,
): Promise<Room> {
  const owner = await registerAccount(request, freshUsername(`${prefix}own`));
  const guest = await registerAccount(request, freshUsername(`${prefix}guest`));
  const server = await callApi<{ id: string }>(request, owner, 'POST', '/servers', {
    name: serverName,
  });
  const channels = await callApi<{ id: string; type: string }[]>(
    request,
    owner,
    'GET',
    `/servers/${server.id}/channels`,
  );
  const text = channels.find((channel) => channel.type === 'text');
  if (!text) throw new Error('the new server has no text channel');
  const invite = await callApi<{ code: string }>(
    request,
    owner,
    'POST',
    `/servers/${server.id}/invites`,
    {},
  );
  await callApi(request, guest, 'POST', `/invites/${invite.code}/join`);
  return { owner, guest, serverId: server.id, channelId: text.id };
}

/**
 * Waits for the page's hub link to be up: neither offline nor still connecting. "Not offline" alone
 * also holds while it connects, before the page has joined its channel's group.
 */
export async function expectLiveHub(page: Page): Promise<void> {
  const signal = page.getByTestId('hub-signal');
  await expect
    .poll(() =>
      signal.evaluate(
        (element: HTMLElement) =>
          element.dataset.offline === undefined && element.dataset.bars !== '0',
      ),
    )
    .toBe(true);
}
