// The benchmark page's build and JSON calls to the API of the service that serves it.
import { spawnSync } from 'node:child_process';
import { copyFileSync } from 'node:fs';
import path from 'node:path';
import { sleep } from './support.mjs';

export function buildPage(root, outDir) {
  const vite = path.join(root, 'client', 'node_modules', 'vite', 'bin', 'vite.js');
  const built = spawnSync(
    process.execPath,
    [vite, 'build', '--config', 'bench/vite.config.ts', '--outDir', outDir, '--logLevel', 'warn'],
    { cwd: path.join(root, 'client'), stdio: ['ignore', 'ignore', 'inherit'] },
  );
  if (built.status !== 0) throw new Error('the benchmark page did not build');
  // The service serves a client folder only when it has an index page.
  copyFileSync(path.join(outDir, 'timeline.html'), path.join(outDir, 'index.html'));
}

export function api(origin) {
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
