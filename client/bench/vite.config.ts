// Builds the timeline benchmark page on its own, so the product build never sees it. The page talks to
// the service that serves it (a browser page's own origin), so the built-in origin is only a placeholder.
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

const benchDir = path.dirname(fileURLToPath(import.meta.url));

export default defineConfig({
  root: benchDir,
  plugins: [react()],
  define: {
    __PARLUNE_SERVICE_ORIGIN__: JSON.stringify('http://127.0.0.1'),
    __PARLUNE_BROWSER_USES_SERVICE_ORIGIN__: JSON.stringify(false),
    __PARLUNE_PROFILE__: JSON.stringify('production'),
    __PARLUNE_VERSION__: JSON.stringify('bench'),
  },
  build: {
    target: 'chrome102',
    outDir: path.join(benchDir, 'dist'),
    emptyOutDir: true,
    rolldownOptions: { input: path.join(benchDir, 'timeline.html') },
    // One bundle of the page and the stores it shares with the app; its size measures nothing here.
    chunkSizeWarningLimit: 2048,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
  },
});
