// A token good for at least the next few seconds, refreshed first when it is not. Used by the API
// client, the hub and `authorizedFetch`.
import { refreshSession } from './refreshSession';
import { loadStoredTokens } from './storedSession';
import { isTokenExpiring } from './tokenExpiry';

export interface AccessTokenOptions {
  /** Refresh even when the stored token is still good. */
  forceRefresh?: boolean;
  /** A token that runs out within this many seconds is refreshed first. */
  minValiditySeconds?: number;
  /** Restart the hub when a refresh happens. */
  restartRealtime?: boolean;
}

/** The access token to send, or null when there is none and none could be had. */
export async function getValidAccessToken(
  options: AccessTokenOptions = {},
): Promise<string | null> {
  const { forceRefresh = false, minValiditySeconds = 60, restartRealtime = false } = options;
  const { accessToken } = await loadStoredTokens();
  if (!accessToken) return null;
  if (!forceRefresh && !isTokenExpiring(accessToken, minValiditySeconds)) return accessToken;
  const answer = await refreshSession({ restartRealtime });
  return answer?.accessToken ?? null;
}
