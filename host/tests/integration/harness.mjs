// Starts the real desktop host the way a user's session would have it: an X display (Xvfb), a private
// D-Bus session with a stand-in notification service, fresh home folders, and the host with its
// remote-debugging port open so the tests can drive the page with puppeteer-core.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, mkdirSync, chmodSync, existsSync, readFileSync, rmSync, openSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../../..');
const buildDir = process.env.PARLUNE_BUILD_DIR ?? path.join(repo, 'build');
export const hostBinary = process.env.PARLUNE_HOST_BIN ?? path.join(buildDir, 'host/parlune');
const fakeNotifications = path.join(buildDir, 'host/tests/support/fake-notifications/parlune-fake-notifications');
export const run = promisify(execFile);

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(check, { timeout = 15000, interval = 100, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  while (Date.now() < deadline) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`);
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ process: xvfb, display: `:${text.trim()}` });
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
}

function startSessionBus(dir) {
  return new Promise((resolve, reject) => {
    const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1', `--address=unix:path=${dir}/bus`], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    bus.stdout.once('data', (chunk) => resolve({ process: bus, address: String(chunk).trim() }));
    bus.on('exit', (code) => reject(new Error(`dbus-daemon exited with ${code}`)));
  });
}

// One desktop session (display, bus, home) shared by the hosts a test file starts.
export class DesktopSession {
  static async start() {
    const session = new DesktopSession();
    session.root = mkdtempSync(path.join(tmpdir(), 'parlune-host-'));
    const runtime = path.join(session.root, 'runtime');
    mkdirSync(runtime);
    chmodSync(runtime, 0o700);
    session.xvfb = await startXvfb();
    session.bus = await startSessionBus(session.root);
    session.notificationsLog = path.join(session.root, 'notifications.jsonl');
    session.notifyd = spawn(fakeNotifications, [session.notificationsLog], {
      env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: session.bus.address },
      stdio: 'ignore',
    });
    session.env = {
      ...process.env,
      DISPLAY: session.xvfb.display,
      DBUS_SESSION_BUS_ADDRESS: session.bus.address,
      HOME: path.join(session.root, 'home'),
      XDG_CONFIG_HOME: path.join(session.root, 'config'),
      XDG_DATA_HOME: path.join(session.root, 'data'),
      XDG_CACHE_HOME: path.join(session.root, 'cache'),
      XDG_RUNTIME_DIR: runtime,
      QT_QPA_PLATFORM: 'xcb',
      QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu --no-first-run --disable-background-networking',
      QTWEBENGINE_DISABLE_SANDBOX: '1',
    };
    for (const dir of ['home', 'config', 'data', 'cache']) mkdirSync(path.join(session.root, dir));
    await waitFor(
      async () => (await run('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/',
        'org.freedesktop.DBus.NameHasOwner', 'string:org.freedesktop.Notifications'], { env: session.env })).stdout.includes('true'),
      { what: 'the notification service' },
    );
    return session;
  }

  notifications() {
    if (!existsSync(this.notificationsLog)) return [];
    return readFileSync(this.notificationsLog, 'utf8').trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
  }

  async stop() {
    for (const child of [this.notifyd, this.bus?.process, this.xvfb?.process]) child?.kill('SIGTERM');
    rmSync(this.root, { recursive: true, force: true });
  }
}

// One running host, with a puppeteer connection to its page.
export class Host {
  static async start(session, { args = [], env = {} } = {}) {
    const host = new Host();
    host.session = session;
    host.port = await freePort();
    host.logFile = path.join(session.root, `host-${host.port}.log`);
    const log = openSync(host.logFile, 'a');
    host.process = spawn(hostBinary, args, {
      env: { ...session.env, QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${host.port}`, ...env },
      stdio: ['ignore', log, log],
    });
    host.exited = new Promise((resolve) => host.process.on('exit', (code, signal) => resolve({ code, signal })));
    try {
      await host.connect();
    } catch (error) {
      // A host left running would take the single-instance lock from every later test.
      await host.stop();
      throw error;
    }
    return host;
  }

  async connect() {
    await waitFor(async () => (await fetch(`http://127.0.0.1:${this.port}/json/version`)).ok, {
      timeout: 30000,
      what: `the host's debugging port (log: ${this.logFile})`,
    });
    this.browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${this.port}`, defaultViewport: null });
    this.page = await waitFor(async () => {
      const pages = await this.browser.pages();
      return pages.find((p) => p.url().startsWith('parlune-app://localhost/'));
    }, { what: 'the main page' });
    // Timer polling: a window started hidden gets no animation frames, which puppeteer polls on by default.
    await this.page.waitForFunction(() => document.readyState === 'complete' && window.__PARLUNE_BRIDGE__, {
      polling: 100,
    });
  }

  // Sends one bridge request from the page; resolves to {ok, value}.
  invoke(name, args = {}) {
    return this.page.evaluate(
      (n, a) => window.__PARLUNE_BRIDGE__.invoke(n, a).then((value) => ({ ok: true, value }), (value) => ({ ok: false, value })),
      name,
      args,
    );
  }

  log() {
    return existsSync(this.logFile) ? readFileSync(this.logFile, 'utf8') : '';
  }

  async stop() {
    await this.browser?.disconnect().catch(() => {});
    if (this.process.exitCode === null && this.process.signalCode === null) {
      this.process.kill('SIGTERM');
      const timer = setTimeout(() => this.process.kill('SIGKILL'), 5000);
      await this.exited;
      clearTimeout(timer);
    }
  }
}

// Runs `xdotool` against the session's display.
export function xdotool(session, ...args) {
  return run('xdotool', args, { env: session.env });
}

// The save dialog is the platform's own window: answer it the way a user would, with the keyboard.
export async function answerSaveDialog(session, keys) {
  const found = await waitFor(
    async () => (await xdotool(session, 'search', '--onlyvisible', '--name', '^Save As$')).stdout.trim().split('\n')[0],
    { what: 'the save dialog' },
  );
  await xdotool(session, 'windowfocus', '--sync', found);
  await keys(found);
}

// Keys for answerSaveDialog: replace the proposed name with a full path and confirm.
export const typeInSaveDialog = (session, target) => async (window) => {
  await xdotool(session, 'key', '--window', window, 'ctrl+a');
  await xdotool(session, 'type', '--delay', '2', target);
  await xdotool(session, 'key', 'Return');
};
