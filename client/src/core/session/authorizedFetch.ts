// A plain fetch with the bearer token, for background calls that must not pass the API client's
// sign-out rules (their failures are ignored by the callers).
import { getValidAccessToken } from './accessToken';

export interface AuthorizedFetchOptions {
  minValiditySeconds?: number;
  /** On a 401, refresh once and send the request again. */
  retryUnauthorized?: boolean;
  restartRealtimeOnRefresh?: boolean;
}

function withBearer(init: RequestInit, token: string): RequestInit {
  const headers = new Headers(init.headers);
  headers.set('Authorization', `Bearer ${token}`);
  return { ...init, headers };
}

/** The answer, or null when no token could be had (nothing is sent then). */
export async function authorizedFetch(
  url: string,
  init: RequestInit = {},
  options: AuthorizedFetchOptions = {},
): Promise<Response | null> {
  const {
    minValiditySeconds = 60,
    retryUnauthorized = true,
    restartRealtimeOnRefresh = true,
  } = options;
  const token = await getValidAccessToken({ minValiditySeconds });
  if (!token) return null;
  const response = await fetch(url, withBearer(init, token));
  if (response.status !== 401 || !retryUnauthorized) return response;
  const renewed = await getValidAccessToken({
    forceRefresh: true,
    minValiditySeconds: 0,
    restartRealtime: restartRealtimeOnRefresh,
  });
  if (!renewed) return response;
  return fetch(url, withBearer(init, renewed));
}
