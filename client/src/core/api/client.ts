// The one HTTP client for the REST API. Its request rule adds a bearer token that is good for the
// next 45 seconds; its response rule refreshes once and replays a request the service refused with a
// 401, and ends the session when no refresh is possible or the account is banned platform-wide.
import axios, { isAxiosError } from 'axios';
import type { AxiosError, AxiosResponse, InternalAxiosRequestConfig } from 'axios';
import { getValidAccessToken } from '../session/accessToken';
import { forceSignOut } from '../session/forceSignOut';
import { refreshSession } from '../session/refreshSession';
import { apiBase } from './config';

declare module 'axios' {
  interface AxiosRequestConfig {
    /** Set on the one replay after a refresh; a replay is never replayed again. */
    replayedAfterRefresh?: boolean;
  }
}

const REQUEST_TOKEN_MARGIN_SECONDS = 45;
const PLATFORM_BAN_WORDING = ['platform-wide', 'platform genelinde'];

export const apiClient = axios.create({ headers: { 'Content-Type': 'application/json' } });

async function addBearer(config: InternalAxiosRequestConfig): Promise<InternalAxiosRequestConfig> {
  config.baseURL ??= apiBase();
  // A replay already carries the token its refresh produced.
  if (config.replayedAfterRefresh) return config;
  const token = await getValidAccessToken({ minValiditySeconds: REQUEST_TOKEN_MARGIN_SECONDS });
  if (token) config.headers.set('Authorization', `Bearer ${token}`);
  return config;
}

// Sign-in and registration start a session rather than end one: their refusal, a ban included, is
// the answer the sign-in form shows.
const SESSION_STARTS = ['/auth/login', '/auth/register'];

function startsSession(config: InternalAxiosRequestConfig | undefined): boolean {
  const url = config?.url ?? '';
  return SESSION_STARTS.some((path) => url === path || url.endsWith(path));
}

function isPlatformBan(error: AxiosError): boolean {
  if (error.response?.status !== 403 || startsSession(error.config)) return false;
  const data: unknown = error.response.data;
  if (typeof data !== 'object' || data === null) return false;
  const message = (data as Record<string, unknown>).message;
  return (
    typeof message === 'string' && PLATFORM_BAN_WORDING.some((words) => message.includes(words))
  );
}

function mayRefreshAndReplay(error: AxiosError): error is AxiosError & {
  config: InternalAxiosRequestConfig;
} {
  const config = error.config;
  return (
    error.response?.status === 401 &&
    config !== undefined &&
    !config.replayedAfterRefresh &&
    !(config.url ?? '').includes('/auth/refresh')
  );
}

async function onFailure(error: unknown): Promise<AxiosResponse> {
  if (!isAxiosError(error)) throw error;
  if (mayRefreshAndReplay(error)) {
    const renewed = await refreshSession({ restartRealtime: true });
    if (!renewed) return forceSignOut();
    const replay = error.config;
    replay.replayedAfterRefresh = true;
    replay.headers.set('Authorization', `Bearer ${renewed.accessToken}`);
    return apiClient.request(replay);
  }
  if (isPlatformBan(error)) return forceSignOut();
  throw error;
}

apiClient.interceptors.request.use(addBearer);
apiClient.interceptors.response.use(undefined, onFailure);
