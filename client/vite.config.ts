import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { loadClientBuildConfig } from './build/buildConfig.ts';

const clientDir = path.dirname(fileURLToPath(import.meta.url));
const packageJson = JSON.parse(readFileSync(path.join(clientDir, 'package.json'), 'utf8')) as {
  version: string;
};
const buildConfig = loadClientBuildConfig(
  path.join(clientDir, '..', 'scripts', 'config.env'),
  process.env,
  packageJson.version,
);
const junitDir = process.env.PARLUNE_JUNIT_DIR;
const serviceProxy = Object.fromEntries(
  ['/api', '/hubs', '/storage', '/downloads'].map((prefix) => [
    prefix,
    { target: buildConfig.serviceOrigin, changeOrigin: true, ws: prefix === '/hubs' },
  ]),
);

export default defineConfig({
  plugins: [react()],
  define: {
    __PARLUNE_SERVICE_ORIGIN__: JSON.stringify(buildConfig.serviceOrigin),
    __PARLUNE_BROWSER_USES_SERVICE_ORIGIN__: JSON.stringify(buildConfig.browserUsesServiceOrigin),
    __PARLUNE_PROFILE__: JSON.stringify(buildConfig.profile),
    __PARLUNE_VERSION__: JSON.stringify(buildConfig.version),
  },
  build: {
    // The desktop host's webview is Chromium 102 (Qt WebEngine 6.4).
    target: 'chrome102',
    cssTarget: 'chrome102',
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: false,
    // Keep the icon a file of its own instead of a data URL, so the page and the host see one asset.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
  },
  // A browser page calls the service at its own origin, so the dev and preview servers pass the
  // service's paths on to it.
  server: { proxy: serviceProxy },
  preview: {
    host: '127.0.0.1',
    port: 4173,
    strictPort: true,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}', 'build/**/*.test.ts', 'bench/**/*.test.ts'],
    restoreMocks: true,
    unstubGlobals: true,
    reporters: junitDir ? ['default', 'junit'] : ['default'],
    outputFile: junitDir ? { junit: path.join(junitDir, 'vitest.xml') } : undefined,
  },
});
