// Renewing the token pair. At most one refresh runs at a time: every caller that needs one while it
// runs waits for the same answer, and one hub restart serves all who asked for it.
import axios, { isAxiosError } from 'axios';
import { apiUrl } from '../api/config';
import { isJsonObject } from '../records';
import type { AuthResponse } from '../records';
import { useAuthStore } from '../stores/authStore';
import { sessionHooks } from './sessionHooks';
import { loadStoredTokens, storedSessionGeneration } from './storedSession';
import { normalizeUser } from './storedUser';

export interface RefreshOptions {
  /** Restart the hub with the new token once the refresh has succeeded. */
  restartRealtime?: boolean;
}

let running: Promise<AuthResponse | null> | null = null;
let restartRequested = false;

// A client of its own, outside the API client's rules: the refresh carries no bearer token and a
// failure here can never start another refresh.
const bareClient = axios.create({ headers: { 'Content-Type': 'application/json' } });

function readAuthResponse(data: unknown): AuthResponse | null {
  if (typeof data !== 'object' || data === null) return null;
  const { user, accessToken, refreshToken } = data as Record<string, unknown>;
  const parsedUser = normalizeUser(user);
  if (!parsedUser || typeof accessToken !== 'string' || typeof refreshToken !== 'string')
    return null;
  if (accessToken.trim() === '' || refreshToken.trim() === '') return null;
  return { user: parsedUser, accessToken: accessToken.trim(), refreshToken: refreshToken.trim() };
}

// Never the error itself: its request config holds the refresh token.
function failureSummary(error: unknown): string {
  if (!isAxiosError(error)) return error instanceof Error ? error.message : 'unknown failure';
  if (!error.response) return `no answer (${error.code ?? 'network'})`;
  const data: unknown = error.response.data;
  const code = isJsonObject(data) && typeof data.code === 'string' ? ` ${data.code}` : '';
  return `status ${String(error.response.status)}${code}`;
}

function restartRealtime(): void {
  // Not awaited: the hub's start asks for a valid token itself, and must not wait on this refresh.
  sessionHooks.restartRealtime().catch((error: unknown) => {
    console.warn('[signalr] restart after token refresh failed', error);
  });
}

async function runRefresh(refreshToken: string, generation: number): Promise<AuthResponse | null> {
  try {
    const response = await bareClient.post<unknown>(apiUrl('/auth/refresh'), {
      token: refreshToken,
    });
    const answer = readAuthResponse(response.data);
    if (!answer) throw new Error('The refresh answer is not a session.');
    // Signed out while the answer was on its way: keep it that way.
    if (generation !== storedSessionGeneration()) throw new Error('The session ended meanwhile.');
    await useAuthStore.getState().setAuth(answer.user, answer.accessToken, answer.refreshToken);
    const restart = restartRequested;
    restartRequested = false;
    if (restart) restartRealtime();
    return answer;
  } catch (error) {
    restartRequested = false;
    console.warn(`[app] session refresh failed: ${failureSummary(error)}`);
    return null;
  }
}

function startRefresh(refreshToken: string, generation: number): Promise<AuthResponse | null> {
  const task = runRefresh(refreshToken, generation).finally(() => {
    if (running === task) running = null;
  });
  running = task;
  return task;
}

export async function refreshSession(options: RefreshOptions = {}): Promise<AuthResponse | null> {
  // The session this refresh is for: the one stored when it was asked for.
  const generation = storedSessionGeneration();
  const { refreshToken } = await loadStoredTokens();
  if (!refreshToken) return null;
  if (options.restartRealtime) restartRequested = true;
  return running ?? startRefresh(refreshToken, generation);
}

/** Forget a running refresh and the restart wish (tests). */
export function resetRefreshState(): void {
  running = null;
  restartRequested = false;
}
