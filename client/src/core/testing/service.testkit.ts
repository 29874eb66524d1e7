// Runs the real Parlune service for tests that talk to it: a temporary data folder, a free port on
// 127.0.0.1, its access log collected so a test can see which requests reached it. Also the browser
// pieces such tests need when they run in Node (local and session storage).
import { execFile, spawn } from 'node:child_process';
import type { ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { vi } from 'vitest';
import type { AuthResponse } from '../records';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');

export const serviceBinary =
  process.env.PARLUNE_SERVICE_BIN ?? path.join(repoRoot, 'build/service/parlune-service');

const START_TIMEOUT_MS = 15_000;
const SETTLE_MARKER = '/api/test-settle-';
export const TEST_PASSWORD = 'client-test-password-1';

export interface LoggedRequest {
  method: string;
  path: string;
  status: number;
}

export interface RunningService {
  /** http://127.0.0.1:<port> */
  readonly origin: string;
  readonly dataFolder: string;
  /** Every request the service has logged so far, in the order it finished them (`settle`'s own
   * requests left out). */
  readonly log: readonly LoggedRequest[];
  /** Waits until every request answered before this call is in `log`. */
  settle(): Promise<void>;
  /** How many logged requests (after `log` index `since`) had this method and path. */
  count(method: string, apiPath: string, since?: number): number;
  stop(): Promise<void>;
}

export interface ServiceOptions {
  accessTokenLifetimeSeconds?: number;
}

function readLogLine(line: string): LoggedRequest | null {
  if (!line.startsWith('{')) return null;
  try {
    const entry = JSON.parse(line) as Partial<LoggedRequest>;
    if (typeof entry.method !== 'string' || typeof entry.path !== 'string') return null;
    return { method: entry.method, path: entry.path, status: Number(entry.status) };
  } catch {
    return null;
  }
}

function waitForListening(child: ChildProcess, output: { text: string }): Promise<string> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      reject(new Error(`the service did not start within ${START_TIMEOUT_MS} ms:\n${output.text}`));
    }, START_TIMEOUT_MS);
    const onExit = (code: number | null) => {
      clearTimeout(timer);
      reject(new Error(`the service exited with ${String(code)}:\n${output.text}`));
    };
    child.once('exit', onExit);
    const onData = () => {
      const listening = /listening on (http:\/\/\S+)/.exec(output.text);
      if (!listening?.[1]) return;
      clearTimeout(timer);
      child.off('exit', onExit);
      child.stdout?.off('data', onData);
      resolve(listening[1]);
    };
    child.stdout?.on('data', onData);
  });
}

/**
 * Starts the service with one I/O thread, so that a request's log line is written before the service
 * reads the next request; `settle` relies on that.
 */
export async function startService(options: ServiceOptions = {}): Promise<RunningService> {
  if (!existsSync(serviceBinary))
    throw new Error(`No service binary at ${serviceBinary}: build it or set PARLUNE_SERVICE_BIN.`);
  const dataFolder = await mkdtemp(path.join(tmpdir(), 'parlune-client-test-'));
  const args = ['--listen', '127.0.0.1:0', '--data', dataFolder, '--threads', '1'];
  if (options.accessTokenLifetimeSeconds !== undefined)
    args.push('--access-token-lifetime-seconds', String(options.accessTokenLifetimeSeconds));
  const child = spawn(serviceBinary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  const output = { text: '' };
  const log: LoggedRequest[] = [];
  const markers = new Set<string>();
  let pending = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk: string) => {
    output.text += chunk;
    pending += chunk;
    const lines = pending.split('\n');
    pending = lines.pop() ?? '';
    for (const line of lines) {
      const entry = readLogLine(line);
      if (entry?.path.startsWith(SETTLE_MARKER)) markers.add(entry.path);
      else if (entry) log.push(entry);
    }
  });
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (chunk: string) => {
    output.text += chunk;
  });

  let origin: string;
  try {
    origin = await waitForListening(child, output);
  } catch (error) {
    child.kill('SIGKILL');
    await rm(dataFolder, { recursive: true, force: true });
    throw error;
  }

  let sentinels = 0;
  return {
    origin,
    dataFolder,
    log,
    async settle() {
      sentinels += 1;
      const marker = `${SETTLE_MARKER}${String(sentinels)}`;
      await fetch(`${origin}${marker}`);
      await vi.waitFor(() => {
        if (!markers.has(marker)) throw new Error('log not written yet');
      });
    },
    count(method, apiPath, since = 0) {
      return log
        .slice(since)
        .filter((entry) => entry.method === method && entry.path === `/api${apiPath}`).length;
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await exited;
      }
      await rm(dataFolder, { recursive: true, force: true });
    },
  };
}

/** One JSON request straight to the API (no client rules); throws unless the answer is a success. */
export async function serviceRequest<T>(
  service: RunningService,
  method: string,
  apiPath: string,
  init: { token?: string; body?: unknown; headers?: Record<string, string> } = {},
): Promise<T> {
  const headers: Record<string, string> = { ...init.headers };
  if (init.token) headers.Authorization = `Bearer ${init.token}`;
  if (init.body !== undefined) headers['Content-Type'] = 'application/json';
  const response = await fetch(`${service.origin}/api${apiPath}`, {
    method,
    headers,
    body: init.body === undefined ? undefined : JSON.stringify(init.body),
  });
  const text = await response.text();
  if (!response.ok)
    throw new Error(`${method} ${apiPath} answered ${String(response.status)}: ${text}`);
  return (text ? JSON.parse(text) : null) as T;
}

/** Registers a fresh account that accepts every required agreement. */
export async function registerUser(
  service: RunningService,
  username: string,
): Promise<AuthResponse> {
  const catalog = await serviceRequest<{
    documents: { slug: string; version: string; requiredForRegistration: boolean }[];
  }>(service, 'GET', '/legal/catalog');
  return serviceRequest<AuthResponse>(service, 'POST', '/auth/register', {
    body: {
      username,
      email: `${username}@example.test`,
      password: TEST_PASSWORD,
      acceptedLegalDocuments: catalog.documents
        .filter((document) => document.requiredForRegistration)
        .map(({ slug, version }) => ({ slug, version })),
    },
  });
}

/** A second sign-in of the same account: another device with a session of its own. */
export function signInAgain(service: RunningService, username: string): Promise<AuthResponse> {
  return serviceRequest<AuthResponse>(service, 'POST', '/auth/login', {
    body: { identifier: username, password: TEST_PASSWORD },
  });
}

/** Bans an account from the whole platform. The service has no route for it, so this writes the flag. */
export async function banFromPlatform(service: RunningService, userId: string): Promise<void> {
  // Ids travel as 32 hexadecimal digits of the row key, grouped by hyphens.
  if (!/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(userId))
    throw new Error(`Unexpected user id ${userId}`);
  const rowId = BigInt(`0x${userId.replaceAll('-', '')}`).toString();
  await promisify(execFile)('sqlite3', [
    '-cmd',
    '.timeout 5000',
    path.join(service.dataFolder, 'parlune.db'),
    `UPDATE users SET platform_banned_at = '2025-01-01T00:00:00Z' WHERE id = ${rowId};`,
  ]);
}

class MemoryStorage implements Storage {
  private readonly items = new Map<string, string>();

  get length(): number {
    return this.items.size;
  }

  clear(): void {
    this.items.clear();
  }

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }

  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }

  removeItem(key: string): void {
    this.items.delete(key);
  }

  setItem(key: string, value: string): void {
    this.items.set(key, value);
  }
}

export interface BrowserStandIns {
  localStorage: Storage;
  sessionStorage: Storage;
}

/** Gives a Node test the page's two storages (fresh and empty) as `window.localStorage` and co. */
export function installBrowserStandIns(): BrowserStandIns {
  const standIns = { localStorage: new MemoryStorage(), sessionStorage: new MemoryStorage() };
  vi.stubGlobal('window', standIns);
  return standIns;
}
