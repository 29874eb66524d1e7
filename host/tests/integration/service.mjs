// A real service at the origin the client was built with, and the account steps the desktop tests share.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { waitFor } from './harness.mjs';

export const origin = 'http://127.0.0.1:5080';
const serviceBinary =
  process.env.PARLUNE_SERVICE_BIN ??
  path.join(process.env.PARLUNE_BUILD_DIR ?? path.resolve(import.meta.dirname, '../../../build'), 'service/parlune-service');
const password = 'host-e2e-password-1';

// Starts the service on a fresh data folder, with any further settings in `args` and `env`; resolves
// once it answers.
export async function startService({ args: extraArgs = [], env = {} } = {}) {
  const dataFolder = mkdtempSync(path.join(tmpdir(), 'parlune-host-service-'));
  // Every account of these tests registers from this one address.
  const args = ['--listen', '127.0.0.1:5080', '--data', dataFolder, '--registrations-per-address', '0', ...extraArgs];
  const child = spawn(serviceBinary, args, { stdio: 'ignore', env: { ...process.env, ...env } });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await exited;
    rmSync(dataFolder, { recursive: true, force: true });
  };
  try {
    await waitFor(async () => (await fetch(`${origin}/api/legal/catalog`)).ok, { what: 'the service' });
  } catch (error) {
    await stop();
    throw error;
  }
  return { stop };
}

export async function api(method, route, body, token) {
  const answer = await fetch(`${origin}/api${route}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`${method} ${route} answered ${answer.status}`);
  return answer.json();
}

export async function register(prefix) {
  const username = `${prefix}${Date.now().toString(36)}${Math.random().toString(36).slice(2, 6)}`;
  const { documents } = await api('GET', '/legal/catalog');
  const auth = await api('POST', '/auth/register', {
    username,
    email: `${username}@example.test`,
    password,
    acceptedLegalDocuments: documents.filter((d) => d.requiredForRegistration).map(({ slug, version }) => ({ slug, version })),
  });
  return { username, token: auth.accessToken };
}

// Signs in through the real sign-in screen and waits for the workspace.
export async function signIn(page, username) {
  await page.waitForSelector('[data-testid="signin-identifier"]', { timeout: 30000 });
  await page.type('[data-testid="signin-identifier"]', username);
  await page.type('[data-testid="signin-password"]', password);
  await page.keyboard.press('Enter');
  await page.waitForSelector('[data-testid="workspace"]', { timeout: 15000 });
}

export const text = (page, testId) =>
  page.$eval(`[data-testid="${testId}"]`, (element) => element.textContent).catch(() => null);
