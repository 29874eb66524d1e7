// The benchmark page's build, the service that serves it on a free port, and JSON calls to its API.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync } from 'node:fs';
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

function serviceBinary(root) {
  const binary =
    process.env.PARLUNE_SERVICE_BIN ??
    path.join(process.env.BUILD_DIR ?? path.join(root, 'build'), 'service', 'parlune-service');
  if (!existsSync(binary)) throw new Error(`no service at ${binary}; build it or set BUILD_DIR`);
  return binary;
}

export function startService(root, work, clientDist) {
  // Tokens outlive the whole run, so no page ever refreshes them and every page can reuse them.
  const child = spawn(
    serviceBinary(root),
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
