// A second Parlune service for the tests that need the page served somewhere else than the suite's
// own service: a free port of its own and a fresh data folder, serving the same built client.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const serviceScript = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  '..',
  '..',
  'scripts',
  'e2e-service.mjs',
);

async function freePort(): Promise<number> {
  const probe = createServer();
  probe.listen(0, '127.0.0.1');
  await once(probe, 'listening');
  const address = probe.address();
  probe.close();
  if (typeof address !== 'object' || address === null) throw new Error('no free port');
  return address.port;
}

async function waitUntilServing(origin: string): Promise<void> {
  const deadline = Date.now() + 20_000;
  for (;;) {
    try {
      if ((await fetch(`${origin}/api/legal/catalog`)).ok) return;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > deadline) throw new Error(`the service at ${origin} did not start`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

export interface OtherService {
  origin: string;
  stop: () => Promise<void>;
}

export async function startOtherService(): Promise<OtherService> {
  const port = await freePort();
  const child = spawn(process.execPath, [serviceScript], {
    env: { ...process.env, PARLUNE_E2E_LISTEN: `127.0.0.1:${String(port)}` },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const exited = once(child, 'exit');
  const origin = `http://127.0.0.1:${String(port)}`;
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await exited;
  };
  try {
    await waitUntilServing(origin);
  } catch (error) {
    await stop();
    throw error;
  }
  return { origin, stop };
}
