import { spawn } from 'node:child_process';
import type { ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from '@playwright/test';
import type { Page } from '@playwright/test';

// The workspace against the real service: the development server serves the workspace on its own
// page (workspace-harness.html) and the service lets that origin in as its public origin.
const clientDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const serviceBinary =
  process.env.PARLUNE_SERVICE_BIN ?? path.join(clientDir, '../build/service/parlune-service');
const shotsDir = process.env.PARLUNE_SHOTS_DIR ?? '/work/shots';
const PASSWORD = 'workspace-e2e-password-1';

test.describe.configure({ mode: 'serial' });

let service: ChildProcess | undefined;
let vite: ChildProcess | undefined;
let dataDir = '';
let serviceOrigin = '';
let pageOrigin = '';

function waitForLine(child: ChildProcess, pattern: RegExp, what: string): Promise<string> {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => {
      reject(new Error(`${what} did not start:\n${output}`));
    }, 20_000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = pattern.exec(output);
      if (!match) return;
      clearTimeout(timer);
      resolve(match[1] ?? '');
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited with ${String(code)}:\n${output}`));
    });
  });
}

async function api<T>(method: string, apiPath: string, body?: unknown): Promise<T> {
  const response = await fetch(`${serviceOrigin}/api${apiPath}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${apiPath}: ${String(response.status)}`);
  return (await response.json()) as T;
}

async function register(username: string): Promise<void> {
  const catalog = await api<{
    documents: { slug: string; version: string; requiredForRegistration: boolean }[];
  }>('GET', '/legal/catalog');
  await api('POST', '/auth/register', {
    username,
    email: `${username}@example.test`,
    password: PASSWORD,
    acceptedLegalDocuments: catalog.documents
      .filter((document) => document.requiredForRegistration)
      .map(({ slug, version }) => ({ slug, version })),
  });
}

async function signIn(page: Page, username: string): Promise<void> {
  await page.getByLabel('Identifier').fill(username);
  await page.getByLabel('Password').fill(PASSWORD);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await expect(page.getByTestId('workspace')).toBeVisible();
}

test.beforeAll(async () => {
  const port = 20_000 + Math.floor(Math.random() * 20_000);
  pageOrigin = `http://127.0.0.1:${String(port)}`;
  dataDir = mkdtempSync(path.join(tmpdir(), 'parlune-workspace-e2e-'));
  service = spawn(
    serviceBinary,
    ['--listen', '127.0.0.1:0', '--data', dataDir, '--public-origin', pageOrigin],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  serviceOrigin = await waitForLine(service, /listening on (http:\/\/\S+)/, 'the service');
  vite = spawn(
    process.execPath,
    [
      'node_modules/vite/bin/vite.js',
      '--host',
      '127.0.0.1',
      '--port',
      String(port),
      '--strictPort',
    ],
    { cwd: clientDir, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  await waitForLine(vite, /(ready in)/, 'the development server');
});

test.afterAll(() => {
  vite?.kill('SIGTERM');
  service?.kill('SIGTERM');
  if (dataDir) rmSync(dataDir, { recursive: true, force: true });
});

function harness(language = 'en'): string {
  return `${pageOrigin}/workspace-harness.html?service=${encodeURIComponent(serviceOrigin)}&lang=${language}`;
}

test('a new user creates a server, moves between channels, signs out and back in', async ({
  page,
}) => {
  test.setTimeout(90_000);
  await page.setViewportSize({ width: 1440, height: 900 });
  await register('harbourmaster');
  await page.goto(harness());
  await signIn(page, 'harbourmaster');

  // Nothing yet: the empty centre, both placeholders, the user in the dock.
  await expect(
    page.getByRole('heading', { name: 'You do not have a workspace yet' }),
  ).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Standing by' })).toBeVisible();
  await expect(page.getByTestId('dock-user-name')).toHaveText('harbourmaster');
  await expect(page.getByTestId('hub-signal')).not.toHaveAttribute('data-offline', 'true');

  // Create a server from the empty state; it lands in the dock, opened with its channels.
  await page.getByRole('button', { name: 'Add server' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Create your server' });
  const create = dialog.getByRole('button', { name: 'Create server' });
  await expect(create).toBeDisabled();
  await dialog.getByLabel('Server name').fill('  Harbour Lights  ');
  await create.click();
  await expect(dialog).toBeHidden();
  const dockButton = page.getByTestId('dock-server');
  await expect(dockButton).toHaveCount(1);
  await expect(dockButton).toHaveAttribute('aria-label', 'Harbour Lights');
  await expect(dockButton).toHaveAttribute('aria-current', 'true');
  await expect(dockButton).toHaveText('HL');
  await expect(page.getByTestId('sidebar-server')).toHaveText('Harbour Lights');
  const textRows = page.locator('[data-testid="channel-row"][data-channel-type="text"]');
  await expect(textRows.first()).toBeVisible();
  const firstText = (await textRows.first().textContent()) ?? '';
  await expect(textRows.first()).toHaveAttribute('aria-current', 'true');
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  await expect(page.getByTestId('member-row')).toContainText(['harbourmaster']);

  // A voice channel is the channel on screen even though no voice engine answers here.
  const voiceRows = page.locator('[data-testid="channel-row"][data-channel-type="voice"]');
  if ((await voiceRows.count()) > 0) {
    await voiceRows.first().click();
    await expect(page.getByText('The voice channel could not be joined.')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Leave channel' })).toBeVisible();
    await page.getByRole('button', { name: 'Leave channel' }).click();
    await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  }

  // Home and back.
  await page.getByRole('button', { name: 'Parlune home space' }).click();
  await expect(page.getByTestId('workspace')).toHaveAttribute('data-workspace', 'friends');
  await expect(page.getByRole('heading', { name: 'No conversations yet' })).toBeVisible();
  await dockButton.click();
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(shotsDir, 'workspace-en.png') });
  // A narrow window stacks the columns; the channel list stays reachable.
  await page.setViewportSize({ width: 760, height: 900 });
  await page.getByTestId('sidebar-server').scrollIntoViewIfNeeded();
  await expect(page.getByTestId('sidebar-server')).toBeInViewport();
  await page.screenshot({ path: path.join(shotsDir, 'workspace-narrow-en.png'), fullPage: true });
  await page.setViewportSize({ width: 1440, height: 900 });

  // Sign out and in again: the server is opened straight away.
  await page.getByRole('button', { name: 'Çıkış yap' }).click();
  await expect(page.getByTestId('harness-sign-in')).toBeVisible();
  await signIn(page, 'harbourmaster');
  await expect(page.getByTestId('sidebar-server')).toHaveText('Harbour Lights');
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);

  // The same page in Turkish.
  await page.goto(harness('tr'));
  await expect(page.getByRole('navigation', { name: 'Sunucu seç' })).toBeVisible();
  await expect(page.getByTestId('centre-channel-name')).toHaveText(firstText);
  await page.screenshot({ path: path.join(shotsDir, 'workspace-tr.png') });
});

// The delete request itself is covered by the dock's view test: the service does not offer
// DELETE /servers/{id} yet. Here: the typed-name gate and Escape leaving everything as it was.
test('the delete confirmation waits for the exact name and Escape cancels it', async ({ page }) => {
  await register('lighthouse');
  await page.goto(harness());
  await signIn(page, 'lighthouse');
  await page.getByRole('button', { name: 'Add server' }).first().click();
  await page.getByLabel('Server name').fill('Beacon');
  await page.getByRole('button', { name: 'Create server' }).click();
  await expect(page.getByTestId('dock-server')).toHaveAttribute('aria-label', 'Beacon');

  await page.getByTestId('dock-server').click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Delete server' }).click();
  const dialog = page.getByRole('dialog', { name: 'Delete confirmation' });
  const confirm = page.getByTestId('server-removal-confirm');
  const typed = dialog.getByLabel('Confirmation text');
  await expect(confirm).toBeDisabled();
  await typed.fill('beacon');
  await expect(confirm).toBeDisabled();
  await typed.fill(' Beacon ');
  await expect(confirm).toBeEnabled();
  await typed.press('Escape');
  await expect(dialog).toBeHidden();
  await expect(page.getByTestId('dock-server')).toHaveAttribute('aria-label', 'Beacon');
});
