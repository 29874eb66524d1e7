// The channel timeline against a bare list of the same messages (every message a plain div, nothing
// virtualised, fed by the same API and stores), in headless Chromium against the real service with a
// channel of 10,000 messages. Three figures, each as timeline/bare:
//   open  time from mounting the channel view to the first paint of its newest page;
//   scroll  frame times while the reader scrolls back through 2,000 messages (older pages load on the
//           way up);
//   live  main-thread cost while 100 messages a second arrive over the hub for 10 seconds.
// Runs alternate bare and timeline, each sample on a fresh page. Prints a table, or JSON with --json.
//
//   node bench/client-timeline.mjs [--runs 3] [--messages 10000] [--scroll 2000] [--rate 100]
//                                  [--seconds 10] [--json]
// BUILD_DIR or PARLUNE_SERVICE_BIN pick the service, PARLUNE_CHROMIUM the browser.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const clientDir = path.join(root, 'client');
const requireFromClient = createRequire(path.join(clientDir, 'package.json'));

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    messages: { type: 'string', default: '10000' },
    scroll: { type: 'string', default: '2000' },
    rate: { type: 'string', default: '100' },
    seconds: { type: 'string', default: '10' },
    json: { type: 'boolean', default: false },
  },
});
const settings = {
  runs: positive('runs'),
  messages: positive('messages'),
  scroll: positive('scroll'),
  rate: positive('rate'),
  seconds: positive('seconds'),
};
const SEED_CONCURRENCY = 16;
const SCROLL_PIXELS_PER_SECOND = 6000;
const PASSWORD = 'bench-password-1';
const log = (line) => console.error(`[bench] ${line}`);

function positive(name) {
  const value = Number(options[name]);
  if (!Number.isInteger(value) || value <= 0) {
    console.error(`[bench] --${name} takes a whole number above zero, not ${options[name]}`);
    process.exit(2);
  }
  return value;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function withTimeout(promise, ms, message) {
  let timer;
  const expiry = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(message)), ms);
  });
  try {
    return await Promise.race([promise, expiry]);
  } finally {
    clearTimeout(timer);
  }
}

// ---- the page ---------------------------------------------------------------------------------------

function buildPage(outDir) {
  const vite = path.join(clientDir, 'node_modules', 'vite', 'bin', 'vite.js');
  const built = spawnSync(
    process.execPath,
    [vite, 'build', '--config', 'bench/vite.config.ts', '--outDir', outDir, '--logLevel', 'warn'],
    { cwd: clientDir, stdio: ['ignore', 'ignore', 'inherit'] },
  );
  if (built.status !== 0) throw new Error('the benchmark page did not build');
  // The service serves a client folder only when it has an index page.
  copyFileSync(path.join(outDir, 'timeline.html'), path.join(outDir, 'index.html'));
}

// ---- the service ------------------------------------------------------------------------------------

function serviceBinary() {
  const binary =
    process.env.PARLUNE_SERVICE_BIN ??
    path.join(process.env.BUILD_DIR ?? path.join(root, 'build'), 'service', 'parlune-service');
  if (!existsSync(binary)) throw new Error(`no service at ${binary}; build it or set BUILD_DIR`);
  return binary;
}

function startService(work, clientDist) {
  // Tokens outlive the whole run, so no page ever refreshes them and every page can reuse them.
  const child = spawn(
    serviceBinary(),
    [
      '--listen',
      '127.0.0.1:0',
      '--data',
      path.join(work, 'data'),
      '--client-dist',
      clientDist,
      '--access-token-lifetime-seconds',
      '14400',
    ],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let output = '';
  const origin = new Promise((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error(`the service did not start:\n${output}`)),
      15_000,
    );
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the service exited with ${code}:\n${output}`));
    });
    const read = (chunk) => {
      if (output.length < 64_000) output += chunk;
      const listening = /listening on (http:\/\/\S+)/.exec(output);
      if (listening) {
        clearTimeout(timer);
        resolve(listening[1]);
      }
    };
    // The access log keeps coming; it is read and dropped so the service never blocks on it.
    child.stdout.setEncoding('utf8').on('data', read);
    child.stderr.setEncoding('utf8').on('data', read);
  });
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    await exited;
  };
  return { origin, stop };
}

function api(origin) {
  return async function call(method, apiPath, { token, body } = {}) {
    for (let attempt = 0; ; attempt += 1) {
      const headers = { Accept: 'application/json' };
      if (token) headers.Authorization = `Bearer ${token}`;
      if (body !== undefined) headers['Content-Type'] = 'application/json';
      const response = await fetch(`${origin}/api${apiPath}`, {
        method,
        headers,
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const text = await response.text();
      if (response.status === 429 && attempt < 20) {
        const wait = Number(JSON.parse(text || '{}').metadata?.retryAfterSeconds ?? 1);
        await sleep(Math.max(0.05, wait) * 1000);
        continue;
      }
      if (!response.ok)
        throw new Error(`${method} ${apiPath} answered ${response.status}: ${text}`);
      return text ? JSON.parse(text) : null;
    }
  };
}

// ---- the channel ------------------------------------------------------------------------------------

async function register(call, username) {
  const catalog = await call('GET', '/legal/catalog');
  return call('POST', '/auth/register', {
    body: {
      username,
      email: `${username}@example.test`,
      password: PASSWORD,
      acceptedLegalDocuments: catalog.documents
        .filter((document) => document.requiredForRegistration)
        .map(({ slug, version }) => ({ slug, version })),
    },
  });
}

/** The reader owns a server; two more authors join it, so the history mixes authors. */
async function setUpChannel(call) {
  const suffix = Math.random().toString(36).slice(2, 8);
  const reader = await register(call, `reader${suffix}`);
  const authors = [reader];
  const server = await call('POST', '/servers', {
    token: reader.accessToken,
    body: { name: 'Timeline benchmark' },
  });
  const invite = await call('POST', `/servers/${server.id}/invites`, {
    token: reader.accessToken,
    body: { expiresInHours: null, isUnlimited: true },
  });
  for (const name of ['ada', 'lin']) {
    const author = await register(call, `${name}${suffix}`);
    await call('POST', `/invites/${invite.code}/join`, { token: author.accessToken });
    authors.push(author);
  }
  const channels = await call('GET', `/servers/${server.id}/channels`, {
    token: reader.accessToken,
  });
  const channel = channels.find((entry) => entry.type === 'text');
  if (!channel) throw new Error('the new server has no text channel');
  return { reader, authors, serverId: server.id, channelId: channel.id };
}

/** A repeatable stream of pseudo-random numbers in [0, 1). */
function randomStream(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WORDS = (
  'the a to and of is it in that for on you with was this but have are not be at so ' +
  'what if we can just like about release build channel voice server message thread reply ' +
  'tomorrow tonight meeting deploy review bug fix test green merged shipped lunch coffee'
).split(' ');

/** Chat-like lengths: mostly a few words, some sentences, now and then a paragraph over lines. */
function messageText(random, index) {
  const roll = random();
  const words =
    roll < 0.55
      ? 1 + Math.floor(random() * 8)
      : roll < 0.9
        ? 8 + Math.floor(random() * 30)
        : 40 + Math.floor(random() * 80);
  const parts = [];
  for (let i = 0; i < words; i += 1) {
    parts.push(WORDS[Math.floor(random() * WORDS.length)]);
    if (words > 40 && random() < 0.03) parts.push('\n');
  }
  return `${parts.join(' ').replace(/ \n /g, '\n')} #${index}`;
}

async function seed(call, channel, count) {
  const random = randomStream(7);
  // Authors speak in runs of a few messages, as in a real channel.
  const plan = [];
  let author = 0;
  for (let index = 0; index < count; index += 1) {
    if (random() < 0.3) author = Math.floor(random() * channel.authors.length);
    plan.push({ author: channel.authors[author], content: messageText(random, index) });
  }
  let next = 0;
  let done = 0;
  const started = performance.now();
  const worker = async () => {
    while (next < plan.length) {
      const { author: who, content } = plan[next];
      next += 1;
      await call('POST', `/channels/${channel.channelId}/messages`, {
        token: who.accessToken,
        body: { content, replyToMessageId: null, attachments: [] },
      });
      done += 1;
      if (done % 2000 === 0 && done < count) log(`posted ${done} of ${count}`);
    }
  };
  await Promise.all(Array.from({ length: SEED_CONCURRENCY }, worker));
  log(`posted ${count} messages in ${((performance.now() - started) / 1000).toFixed(1)} s`);
}

/** Posts `count` messages at `perSecond`, not waiting for one answer before the next is due. */
async function postAtRate(call, channel, count, perSecond) {
  const random = randomStream(11);
  const author = channel.authors[1];
  const started = performance.now();
  const pending = new Set();
  let failed = 0;
  for (let sent = 0; sent < count;) {
    const due = Math.min(count, Math.floor(((performance.now() - started) * perSecond) / 1000) + 1);
    for (; sent < due; sent += 1) {
      const posting = call('POST', `/channels/${channel.channelId}/messages`, {
        token: author.accessToken,
        body: { content: messageText(random, sent), replyToMessageId: null, attachments: [] },
      }).catch(() => {
        failed += 1;
      });
      pending.add(posting);
      posting.finally(() => pending.delete(posting));
    }
    await sleep(2);
  }
  await Promise.all(pending);
  return { seconds: (performance.now() - started) / 1000, failed };
}

// ---- the browser ------------------------------------------------------------------------------------

async function openChannel(browser, origin, channel, mode) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { reader } = channel;
  await context.addInitScript((session) => {
    localStorage.setItem('accessToken', session.accessToken);
    localStorage.setItem('refreshToken', session.refreshToken);
    localStorage.setItem('user', JSON.stringify(session.user));
  }, reader);
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') failures.push(message.text());
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const query = new URLSearchParams({ mode, server: channel.serverId, channel: channel.channelId });
  await page.goto(`${origin}/timeline.html?${query}`);
  const deadline = Date.now() + 30_000;
  while (!(await page.evaluate(() => Boolean(window.parluneBench)))) {
    if (failures.length > 0 || Date.now() > deadline) {
      await context.close();
      throw new Error(`the ${mode} page did not open: ${failures.join('; ') || 'no answer'}`);
    }
    await sleep(50);
  }
  const opened = await withTimeout(
    page.evaluate(() => window.parluneBench.opened),
    30_000,
    `the ${mode} page showed no message row ([data-message-id]) within 30 s`,
  ).catch(async (error) => {
    await context.close();
    throw error;
  });
  return {
    page,
    opened,
    failures,
    mainThread: () => mainThreadTimes(cdp),
    close: () => context.close(),
  };
}

/** Seconds the renderer's main thread has spent so far: in tasks, and of that in script and layout. */
async function mainThreadTimes(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const value = (name) => metrics.find((metric) => metric.name === name)?.value ?? 0;
  return {
    taskMs: value('TaskDuration') * 1000,
    scriptMs: value('ScriptDuration') * 1000,
    layoutMs: (value('LayoutDuration') + value('RecalcStyleDuration')) * 1000,
  };
}

/** The main thread's work between two readings of `mainThreadTimes`. */
const spent = (before, after) => ({
  taskMs: after.taskMs - before.taskMs,
  scriptMs: after.scriptMs - before.scriptMs,
  layoutMs: after.layoutMs - before.layoutMs,
});

async function timelineAvailable(browser, origin, channel) {
  try {
    const probe = await openChannel(browser, origin, channel, 'timeline');
    await probe.close();
    return true;
  } catch (error) {
    if (String(error.message).includes('no timeline to measure')) return false;
    throw error;
  }
}

async function scrollSample(browser, origin, channel, mode) {
  const view = await openChannel(browser, origin, channel, mode);
  try {
    await sleep(500);
    const before = await view.mainThread();
    const frames = await view.page.evaluate(
      (scrollOptions) => window.parluneBench.scrollBack(scrollOptions),
      { messages: settings.scroll, pixelsPerSecond: SCROLL_PIXELS_PER_SECOND, timeoutMs: 180_000 },
    );
    const scroll = { ...frames, ...spent(before, await view.mainThread()) };
    if (!scroll.reachedTarget)
      log(`${mode}: the scroll stopped at ${scroll.loadedMessages} loaded messages (time bound)`);
    return { open: view.opened, scroll };
  } finally {
    await view.close();
  }
}

async function liveSample(browser, origin, channel, mode, call) {
  const view = await openChannel(browser, origin, channel, mode);
  try {
    await sleep(1000);
    const count = settings.rate * settings.seconds;
    const before = await view.page.evaluate(() => window.parluneBench.loadedMessages());
    await view.page.evaluate(() => window.parluneBench.startRecording());
    const busyBefore = await view.mainThread();
    const posting = await postAtRate(call, channel, count, settings.rate);
    const live = await view.page.evaluate(
      ([target, timeoutMs]) => window.parluneBench.stopRecordingAt(target, timeoutMs),
      [before + count - posting.failed, 15_000],
    );
    return {
      open: view.opened,
      live: {
        ...live,
        ...spent(busyBefore, await view.mainThread()),
        delivered: live.loaded - before,
        postedPerSecond: (count - posting.failed) / posting.seconds,
      },
    };
  } finally {
    await view.close();
  }
}

// ---- the report -------------------------------------------------------------------------------------

const FIGURES = [
  // Every sample opens the channel twice (before the scroll and before the live messages).
  ['open: first paint (ms)', (s) => (s.open.firstPaintMs + s.reopen.firstPaintMs) / 2],
  ['scroll: frame time median (ms)', (s) => s.scroll.medianMs],
  ['scroll: frame time p95 (ms)', (s) => s.scroll.p95Ms],
  ['scroll: frame time max (ms)', (s) => s.scroll.maxMs],
  ['scroll: dropped frames (%)', (s) => s.scroll.droppedShare * 100],
  ['scroll: long-task time (ms)', (s) => s.scroll.longTaskMs],
  ['scroll: main-thread task time (ms)', (s) => s.scroll.taskMs],
  ['scroll: of that script (ms)', (s) => s.scroll.scriptMs],
  ['scroll: of that style and layout (ms)', (s) => s.scroll.layoutMs],
  ['live: frame time median (ms)', (s) => s.live.medianMs],
  ['live: frame time p95 (ms)', (s) => s.live.p95Ms],
  ['live: frame time max (ms)', (s) => s.live.maxMs],
  ['live: dropped frames (%)', (s) => s.live.droppedShare * 100],
  ['live: long-task time (ms)', (s) => s.live.longTaskMs],
  ['live: main-thread task time (ms)', (s) => s.live.taskMs],
  ['live: of that script (ms)', (s) => s.live.scriptMs],
  ['live: of that style and layout (ms)', (s) => s.live.layoutMs],
  ['live: messages posted per second', (s) => s.live.postedPerSecond],
  ['live: messages shown', (s) => s.live.delivered],
];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function summarize(samples) {
  return FIGURES.map(([name, pick]) => {
    const bare = samples.bare.map(pick);
    const timeline = samples.timeline.map(pick);
    // Ratios run by run, as the two ran side by side; their median is the figure.
    const ratios = timeline.map((value, index) => (bare[index] > 0 ? value / bare[index] : NaN));
    return {
      name,
      bare: { median: median(bare), min: Math.min(...bare), max: Math.max(...bare) },
      timeline: timeline.length
        ? { median: median(timeline), min: Math.min(...timeline), max: Math.max(...timeline) }
        : null,
      ratio: ratios.length ? median(ratios) : null,
    };
  });
}

function printTable(rows) {
  const number = (value) => (Number.isFinite(value) ? value.toFixed(value >= 100 ? 0 : 1) : '–');
  const spread = (figure) =>
    figure ? `${number(figure.median)} (${number(figure.min)}–${number(figure.max)})` : 'not built';
  const lines = [['figure', 'bare median (min–max)', 'timeline median (min–max)', 'timeline/bare']];
  for (const row of rows)
    lines.push([
      row.name,
      spread(row.bare),
      spread(row.timeline),
      row.ratio === null ? '–' : number(row.ratio),
    ]);
  const widths = lines[0].map((_, column) => Math.max(...lines.map((line) => line[column].length)));
  for (const line of lines)
    console.log(line.map((cell, column) => cell.padEnd(widths[column])).join('  '));
}

// ---- the run ----------------------------------------------------------------------------------------

async function main() {
  const work = mkdtempSync(path.join(tmpdir(), 'parlune-bench-timeline-'));
  const { chromium } = requireFromClient('playwright-core');
  let service = null;
  let browser = null;
  try {
    log('building the benchmark page');
    buildPage(path.join(work, 'page'));
    service = startService(work, path.join(work, 'page'));
    const origin = await service.origin;
    const call = api(origin);
    const channel = await setUpChannel(call);
    await seed(call, channel, settings.messages);

    browser = await chromium.launch({
      executablePath: process.env.PARLUNE_CHROMIUM ?? '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
      ],
    });
    const modes = (await timelineAvailable(browser, origin, channel))
      ? ['bare', 'timeline']
      : ['bare'];
    if (modes.length === 1) log('this build has no timeline to measure: the bare list runs alone');

    const samples = { bare: [], timeline: [] };
    for (let run = 1; run <= settings.runs; run += 1) {
      for (const mode of modes) {
        log(`run ${run} of ${settings.runs}: ${mode}`);
        const scrolled = await scrollSample(browser, origin, channel, mode);
        const lived = await liveSample(browser, origin, channel, mode, call);
        samples[mode].push({
          open: scrolled.open,
          scroll: scrolled.scroll,
          live: lived.live,
          reopen: lived.open,
        });
      }
    }
    const rows = summarize(samples);
    if (options.json)
      console.log(JSON.stringify({ settings, modes, figures: rows, samples }, null, 2));
    else printTable(rows);
  } finally {
    await browser?.close();
    await service?.stop();
    rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  log(error.stack ?? String(error));
  process.exit(1);
});
