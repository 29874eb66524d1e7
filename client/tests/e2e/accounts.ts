// Accounts for browser tests, made straight through the API of the service that serves the page.
import type { APIRequestContext, Page } from '@playwright/test';

export const PASSWORD = 'e2e-password-1';

interface AuthAnswer {
  user: unknown;
  accessToken: string;
  refreshToken: string;
}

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

/** Opens the page already signed in, as a page with a stored session does. */
export async function openSignedIn(
  page: Page,
  request: APIRequestContext,
  prefix: string,
  address = '/',
) {
  const session = await registerAccount(request, freshUsername(prefix));
  await page.addInitScript((stored) => {
    if (window.localStorage.getItem('user')) return;
    window.localStorage.setItem('accessToken', stored.accessToken);
    window.localStorage.setItem('refreshToken', stored.refreshToken);
    window.localStorage.setItem('user', JSON.stringify(stored.user));
  }, session);
  await page.goto(address);
}
