#!/usr/bin/env node
// Runs the Parlune service for the browser tests: the built client at / and the API on the origin the
// build calls by default, with a fresh data folder that is removed when the service stops. The demo
// data (accounts, the demo server with its bots and its permanent invite) is there for the tests that
// need a populated server; the others register their own users and servers.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const clientDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const binary =
  process.env.PARLUNE_SERVICE_BIN ??
  path.join(clientDir, '..', 'build', 'service', 'parlune-service');
const listen = process.env.PARLUNE_E2E_LISTEN ?? '127.0.0.1:5080';

if (!existsSync(binary)) {
  console.error(`[e2e] no service binary at ${binary}: build it or set PARLUNE_SERVICE_BIN`);
  process.exit(1);
}

const dataFolder = mkdtempSync(path.join(tmpdir(), 'parlune-e2e-'));
const service = spawn(
  binary,
  [
    '--listen',
    listen,
    '--data',
    dataFolder,
    '--client-dist',
    path.join(clientDir, 'dist'),
    '--seed-demo',
    // Every account of the suite registers from this one address.
    '--registrations-per-address',
    '0',
  ],
  { stdio: ['ignore', 'ignore', 'inherit'] },
);

const removeData = () => rmSync(dataFolder, { recursive: true, force: true });
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'])
  process.on(signal, () => service.kill('SIGTERM'));
service.on('exit', (code, signal) => {
  removeData();
  process.exit(code ?? (signal ? 0 : 1));
});
