// Build-time configuration of the client. One source of truth, scripts/config.env, is shared with the
// host's CMake build; an environment variable of the same name overrides a value for one build.
// Nothing here is read at run time: the values become compile-time constants through Vite's `define`.
import { readFileSync } from 'node:fs';

export type BuildProfile = 'development' | 'production';

export interface ClientBuildConfig {
  serviceOrigin: string;
  /** The browser page calls `serviceOrigin` too, instead of the service that served it. */
  browserUsesServiceOrigin: boolean;
  profile: BuildProfile;
  version: string;
}

/** Parses KEY=VALUE lines; blank lines and lines starting with `#` are ignored. */
export function parseConfigEnv(text: string): Map<string, string> {
  const values = new Map<string, string>();
  for (const rawLine of text.split(/\r?\n/)) {
    const line = rawLine.trim();
    if (line === '' || line.startsWith('#')) continue;
    const eq = line.indexOf('=');
    if (eq <= 0) throw new Error(`config.env: not a KEY=VALUE line: ${rawLine}`);
    const key = line.slice(0, eq).trim();
    let value = line.slice(eq + 1).trim();
    const quoted = /^(["'])(.*)\1$/.exec(value);
    if (quoted) value = quoted[2] ?? '';
    values.set(key, value);
  }
  return values;
}

function pick(file: Map<string, string>, env: NodeJS.ProcessEnv, key: string): string {
  const fromEnv = env[key];
  if (fromEnv !== undefined) return fromEnv.trim();
  const fromFile = file.get(key);
  if (fromFile === undefined) throw new Error(`config.env: ${key} is not set`);
  return fromFile;
}

function readSwitch(file: Map<string, string>, env: NodeJS.ProcessEnv, key: string): boolean {
  const value = pick(file, env, key).toUpperCase();
  if (value !== 'ON' && value !== 'OFF')
    throw new Error(`${key} must be ON or OFF, not "${value}"`);
  return value === 'ON';
}

/** Validates and normalises the values the client needs; a wrong value fails the build. */
export function resolveClientBuildConfig(
  fileText: string,
  env: NodeJS.ProcessEnv,
  version: string,
): ClientBuildConfig {
  const file = parseConfigEnv(fileText);

  const profile = pick(file, env, 'PARLUNE_PROFILE');
  if (profile !== 'development' && profile !== 'production') {
    throw new Error(`PARLUNE_PROFILE must be "development" or "production", not "${profile}"`);
  }

  const originText = pick(file, env, 'PARLUNE_SERVICE_ORIGIN');
  let origin: URL;
  try {
    origin = new URL(originText);
  } catch {
    throw new Error(`PARLUNE_SERVICE_ORIGIN is not an absolute URL: "${originText}"`);
  }
  if (origin.protocol !== 'http:' && origin.protocol !== 'https:') {
    throw new Error(`PARLUNE_SERVICE_ORIGIN must be http or https: "${originText}"`);
  }
  if ((origin.pathname !== '/' && origin.pathname !== '') || origin.search || origin.hash) {
    throw new Error(`PARLUNE_SERVICE_ORIGIN must be an origin without a path: "${originText}"`);
  }

  const browserUsesServiceOrigin = readSwitch(file, env, 'PARLUNE_BROWSER_USES_SERVICE_ORIGIN');

  if (!/^\d+\.\d+\.\d+(?:[-+][0-9A-Za-z.-]+)?$/.test(version)) {
    throw new Error(`package.json version is not a semantic version: "${version}"`);
  }

  return { serviceOrigin: origin.origin, browserUsesServiceOrigin, profile, version };
}

export function loadClientBuildConfig(
  configPath: string,
  env: NodeJS.ProcessEnv,
  version: string,
): ClientBuildConfig {
  return resolveClientBuildConfig(readFileSync(configPath, 'utf8'), env, version);
}
