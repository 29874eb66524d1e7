import path from 'node:path';
import { defineConfig } from '@playwright/test';
import type { ReporterDescription } from '@playwright/test';
import { VOICE_ORIGIN, chromiumArgs, chromiumPath } from './tests/e2e-voice/participants';

// Voice end to end: real browsers (and @livekit/rtc-node) exchange audio through the service's
// embedded media path and Janus. WebRTC must not leave the machine, so the suite runs only inside a
// fresh network namespace (scripts/in-media-netns, as `make test` does); there Janus gathers on veth0.
// One service with the demo data serves the whole suite; the tests run one at a time because each
// holds several browsers and the media server's CPU.
if (process.env.PARLUNE_IN_MEDIA_NETNS !== '1')
  throw new Error(
    'the voice tests run inside the media namespace: scripts/in-media-netns npx playwright test -c playwright.voice.config.ts',
  );

const junitDir = process.env.PARLUNE_JUNIT_DIR;
const reporter: ReporterDescription[] = [['list']];
if (junitDir) reporter.push(['junit', { outputFile: path.join(junitDir, 'playwright-voice.xml') }]);

export default defineConfig({
  testDir: 'tests/e2e-voice',
  testMatch: '**/*.spec.ts',
  outputDir: 'test-results/voice',
  fullyParallel: false,
  forbidOnly: Boolean(process.env.CI),
  retries: 0,
  workers: 1,
  timeout: 180_000,
  expect: { timeout: 15_000 },
  reporter,
  use: {
    baseURL: VOICE_ORIGIN,
    browserName: 'chromium',
    launchOptions: { executablePath: chromiumPath, args: chromiumArgs() },
    trace: 'off',
    screenshot: 'off',
  },
  webServer: {
    command: `node scripts/check-dist.mjs && node scripts/e2e-service.mjs`,
    url: `${VOICE_ORIGIN}/api/legal/catalog`,
    // The embedded media service's Janus gathers only on the namespace's veth pair.
    env: { PARLUNE_MEDIA_ICE_INTERFACES: 'veth0' },
    reuseExistingServer: false,
    gracefulShutdown: { signal: 'SIGTERM', timeout: 10_000 },
    timeout: 30_000,
    stdout: 'ignore',
    stderr: 'pipe',
  },
});
