// One sample in Chromium: a fresh page opens the channel or conversation, then either scrolls back
// through the history or takes live messages, measured by the page's probes and the renderer's own
// task accounting.
import { postAtRate } from './traffic.mjs';
import { log, sleep, withTimeout } from './support.mjs';

const SCROLL_PIXELS_PER_SECOND = 6000;

async function openScope(browser, origin, scope, mode) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { reader } = scope;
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
  const query = new URLSearchParams({ mode, ...scope.pageQuery });
  await page.goto(`${origin}/timeline.html?${query}`);
  const deadline = Date.now() + 30_000;
  while (!(await page.evaluate(() => Boolean(window.parluneBench)))) {
    if (failures.length > 0 || Date.now() > deadline) {
      await context.close();
      throw new Error(
        `the ${scope.label} ${mode} page did not open: ${failures.join('; ') || 'no answer'}`,
      );
    }
    await sleep(50);
  }
  const opened = await withTimeout(
    page.evaluate(() => window.parluneBench.opened),
    30_000,
    `the ${scope.label} ${mode} page showed no message row ([data-message-id]) within 30 s`,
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

export async function timelineAvailable(browser, origin, scope) {
  try {
    const probe = await openScope(browser, origin, scope, 'timeline');
    await probe.close();
    return true;
  } catch (error) {
    if (String(error.message).includes('no timeline to measure')) return false;
    throw error;
  }
}

export async function scrollSample(browser, origin, scope, mode, settings) {
  const view = await openScope(browser, origin, scope, mode);
  try {
    await sleep(500);
    const before = await view.mainThread();
    const frames = await view.page.evaluate(
      (scrollOptions) => window.parluneBench.scrollBack(scrollOptions),
      { messages: settings.scroll, pixelsPerSecond: SCROLL_PIXELS_PER_SECOND, timeoutMs: 180_000 },
    );
    const scroll = { ...frames, ...spent(before, await view.mainThread()) };
    if (!scroll.reachedTarget)
      log(
        `${scope.label} ${mode}: the scroll stopped at ${scroll.loadedMessages} loaded messages (time bound)`,
      );
    return { open: view.opened, scroll };
  } finally {
    await view.close();
  }
}

export async function liveSample(browser, origin, scope, mode, call, settings) {
  const view = await openScope(browser, origin, scope, mode);
  try {
    await sleep(1000);
    const count = settings.rate * settings.seconds;
    const before = await view.page.evaluate(() => window.parluneBench.loadedMessages());
    await view.page.evaluate(() => window.parluneBench.startRecording());
    const busyBefore = await view.mainThread();
    const posting = await postAtRate(call, scope, count, settings.rate);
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
