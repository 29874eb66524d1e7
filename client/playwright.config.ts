import path from 'node:path';
import { defineConfig } from '@playwright/test';
import type { ReporterDescription } from '@playwright/test';

// End-to-end tests against the built client (dist/) served by the real Parlune service on the origin
// the build calls by default, so the page and the API share one origin, as in a deployment. Each run
// starts the service with a fresh data folder. Browsers are never downloaded: the system's
// /usr/bin/chromium is the one used.
const port = 5080;
const junitDir = process.env.PARLUNE_JUNIT_DIR;
const reporter: ReporterDescription[] = [['list']];
if (junitDir) reporter.push(['junit', { outputFile: path.join(junitDir, 'playwright.xml') }]);

export default defineConfig({
  testDir: 'tests/e2e',
  testMatch: '**/*.spec.ts',
  fullyParallel: true,
  forbidOnly: Boolean(process.env.CI),
  retries: 0,
  workers: 2,
  timeout: 30_000,
  reporter,
  use: {
    baseURL: `http://127.0.0.1:${port}`,
    browserName: 'chromium',
    launchOptions: {
      executablePath: process.env.PARLUNE_CHROMIUM ?? '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
      ],
    },
    trace: 'off',
    screenshot: 'off',
  },
  webServer: {
    command: `node scripts/check-dist.mjs && node scripts/e2e-service.mjs`,
    url: `http://127.0.0.1:${port}/api/legal/catalog`,
    reuseExistingServer: false,
    // A terminated service script removes its data folder; a killed one could not.
    gracefulShutdown: { signal: 'SIGTERM', timeout: 5_000 },
    timeout: 30_000,
    stdout: 'ignore',
    stderr: 'pipe',
  },
});
