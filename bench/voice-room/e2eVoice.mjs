// The browser voice tests' helpers (client/tests/e2e-voice, TypeScript), loaded through Vite's module
// runner so that the benchmark opens participants, joins channels and finds Janus exactly as those
// tests do. Playwright and rtc-node come from the client's node_modules, as the tests have them.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const clientDir = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  '..',
  '..',
  'client',
);
const voiceTests = path.join(clientDir, 'tests', 'e2e-voice');
export const requireFromClient = createRequire(path.join(clientDir, 'package.json'));

const { runnerImport } = await import(pathToFileURL(requireFromClient.resolve('vite')).href);

async function load(file) {
  const { module } = await runnerImport(path.join(voiceTests, file), {
    root: clientDir,
    configFile: false,
    logLevel: 'error',
  });
  return module;
}

export const participants = await load('participants.ts');
export const voiceUi = await load('voiceUi.ts');
export const mediaServer = await load('mediaServer.ts');
export const accounts = await load('../e2e/accounts.ts');
