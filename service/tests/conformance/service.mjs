// Starts and stops the built service binary for the conformance tests, and speaks to its REST API.

import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");

export const serviceBinary =
  process.env.PARLUNE_SERVICE_BIN ?? path.join(repoRoot, "build/service/parlune-service");

const startTimeoutMs = 15000;

export async function makeDataFolder() {
  return mkdtemp(path.join(tmpdir(), "parlune-conformance-"));
}

export async function removeDataFolder(folder) {
  await rm(folder, { recursive: true, force: true });
}

// Runs the service on `port` (0: any free port) with its data in `dataFolder` and any further
// settings in `args`; resolves once it listens.
export function startService({ dataFolder, port = 0, args = ["--threads", "2"] }) {
  return new Promise((resolve, reject) => {
    const child = spawn(
      serviceBinary,
      ["--listen", `127.0.0.1:${port}`, "--data", dataFolder, ...args],
      { stdio: ["ignore", "pipe", "pipe"] },
    );
    let output = "";
    let settled = false;
    const fail = (error) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      child.kill("SIGKILL");
      reject(error);
    };
    const timer = setTimeout(
      () => fail(new Error(`the service did not start within ${startTimeoutMs} ms:\n${output}`)),
      startTimeoutMs,
    );
    child.on("error", fail);
    child.on("exit", (code) => fail(new Error(`the service exited with ${code}:\n${output}`)));
    // Both pipes are drained for the whole run; only the start-up output is kept, for the failure text.
    child.stderr.on("data", (chunk) => {
      if (!settled) output += chunk;
    });
    child.stdout.on("data", (chunk) => {
      if (settled) return;
      output += chunk;
      const listening = /listening on (http:\/\/\S+)/.exec(output);
      if (listening && !settled) {
        settled = true;
        clearTimeout(timer);
        const baseUrl = listening[1];
        resolve({ child, baseUrl, port: Number(new URL(baseUrl).port) });
      }
    });
  });
}

// Stops the service as an operator would (SIGTERM) and waits until the process has ended.
export function stopService(service) {
  return new Promise((resolve) => {
    if (service.child.exitCode !== null || service.child.signalCode !== null) {
      resolve();
      return;
    }
    service.child.once("exit", () => resolve());
    service.child.kill("SIGTERM");
  });
}

// One JSON request to the API; throws with the status and body when the answer is not a success.
export async function api(baseUrl, method, apiPath, { token, body } = {}) {
  const headers = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const response = await fetch(`${baseUrl}/api${apiPath}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${apiPath} answered ${response.status}: ${text}`);
  return text ? JSON.parse(text) : null;
}

const password = "conformance-password-1";

// Registers a fresh account, accepting every document the legal catalogue requires; answers the
// AuthResponse ({user, accessToken, refreshToken}).
export async function registerUser(baseUrl, name) {
  const catalog = await api(baseUrl, "GET", "/legal/catalog");
  const acceptedLegalDocuments = catalog.documents
    .filter((document) => document.requiredForRegistration)
    .map(({ slug, version }) => ({ slug, version }));
  return api(baseUrl, "POST", "/auth/register", {
    body: {
      username: name,
      email: `${name}@example.test`,
      password,
      acceptedLegalDocuments,
    },
  });
}

// Signs the account in again, as another device with a session of its own; answers the AuthResponse.
export async function signIn(baseUrl, name) {
  return api(baseUrl, "POST", "/auth/login", { body: { identifier: name, password } });
}

// The claims of an access token (`sub`, `sid` for its session, `exp` in seconds).
export function tokenClaims(token) {
  return JSON.parse(Buffer.from(token.split(".")[1], "base64url").toString());
}
