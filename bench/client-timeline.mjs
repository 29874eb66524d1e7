// The channel and conversation timelines, each against a bare list of the same messages (every message
// a plain div, nothing virtualised, fed by the same API and stores), in headless Chromium against the
// real service with a channel and a direct conversation of 10,000 messages each. Three figures, each
// as timeline/bare, the channel's and the conversation's side by side:
//   open  time from mounting the view to the first paint of its newest page;
//   scroll  frame times while the reader scrolls back through 2,000 messages (older pages load on the
//           way up);
//   live  main-thread cost while 100 messages a second arrive over the hub for 10 seconds.
// Runs alternate bare and timeline, each sample on a fresh page. Prints a table, or JSON with --json.
//
//   node bench/client-timeline.mjs [--runs 3] [--messages 10000] [--scroll 2000] [--rate 100]
//                                  [--seconds 10] [--scopes channel,conversation] [--json]
// PARLUNE_SERVICE_BIN picks the service (build/service/parlune-service by default), PARLUNE_CHROMIUM
// the browser.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { liveSample, scrollSample, timelineAvailable } from './client-timeline/browser.mjs';
import { setUpChannel } from './client-timeline/channel.mjs';
import { setUpConversation } from './client-timeline/conversation.mjs';
import { printTable, summarize } from './client-timeline/report.mjs';
import { startService, stopService } from '../service/tests/conformance/service.mjs';
import { api, buildPage } from './client-timeline/service.mjs';
import { log } from './client-timeline/support.mjs';
import { seed } from './client-timeline/traffic.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const clientDir = path.join(root, 'client');
const requireFromClient = createRequire(path.join(clientDir, 'package.json'));

const SET_UP = { channel: setUpChannel, conversation: setUpConversation };

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    messages: { type: 'string', default: '10000' },
    scroll: { type: 'string', default: '2000' },
    rate: { type: 'string', default: '100' },
    seconds: { type: 'string', default: '10' },
    scopes: { type: 'string', default: 'channel,conversation' },
    json: { type: 'boolean', default: false },
  },
});
const settings = {
  runs: positive('runs'),
  messages: positive('messages'),
  scroll: positive('scroll'),
  rate: positive('rate'),
  seconds: positive('seconds'),
  scopes: scopeNames(),
};

function positive(name) {
  const value = Number(options[name]);
  if (!Number.isInteger(value) || value <= 0) {
    console.error(`[bench] --${name} takes a whole number above zero, not ${options[name]}`);
    process.exit(2);
  }
  return value;
}

function scopeNames() {
  const names = options.scopes.split(',').map((name) => name.trim());
  const unknown = names.filter((name) => !(name in SET_UP));
  if (names.length === 0 || unknown.length > 0) {
    console.error(`[bench] --scopes takes channel and/or conversation, not ${options.scopes}`);
    process.exit(2);
  }
  return [...new Set(names)];
}

/** Every run of one scope: bare and timeline alternating, each sample on fresh pages. */
async function measureScope(browser, origin, call, scope) {
  const modes = (await timelineAvailable(browser, origin, scope)) ? ['bare', 'timeline'] : ['bare'];
  if (modes.length === 1)
    log(`this build has no ${scope.label} timeline to measure: the bare list runs alone`);
  const samples = { bare: [], timeline: [] };
  for (let run = 1; run <= settings.runs; run += 1) {
    for (const mode of modes) {
      log(`${scope.label} run ${run} of ${settings.runs}: ${mode}`);
      const scrolled = await scrollSample(browser, origin, scope, mode, settings);
      const lived = await liveSample(browser, origin, scope, mode, call, settings);
      samples[mode].push({
        open: scrolled.open,
        scroll: scrolled.scroll,
        live: lived.live,
        reopen: lived.open,
      });
    }
  }
  return { label: scope.label, modes, rows: summarize(samples), samples };
}

async function main() {
  const work = mkdtempSync(path.join(tmpdir(), 'parlune-bench-timeline-'));
  const { chromium } = requireFromClient('playwright-core');
  let service = null;
  let browser = null;
  try {
    log('building the benchmark page');
    buildPage(root, path.join(work, 'page'));
    // Tokens outlive the whole run, so no page ever refreshes them and every page can reuse them.
    service = await startService({
      dataFolder: path.join(work, 'data'),
      args: ['--client-dist', path.join(work, 'page'), '--access-token-lifetime-seconds', '14400'],
    });
    const origin = service.baseUrl;
    const call = api(origin);
    const scopes = [];
    for (const name of settings.scopes) {
      const scope = await SET_UP[name](call);
      await seed(call, scope, settings.messages);
      scopes.push(scope);
    }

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
    const results = [];
    for (const scope of scopes) results.push(await measureScope(browser, origin, call, scope));
    if (options.json) {
      const byScope = Object.fromEntries(
        results.map(({ label, modes, rows, samples }) => [
          label,
          { modes, figures: rows, samples },
        ]),
      );
      console.log(JSON.stringify({ settings, scopes: byScope }, null, 2));
    } else printTable(results);
  } finally {
    await browser?.close();
    if (service) await stopService(service);
    rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  log(error.stack ?? String(error));
  process.exit(1);
});
