// The signed-in session: the stored token pair and user, keeping the access token fresh, background
// requests with it, ending a session that cannot go on, and failures as user text.
export { getValidAccessToken } from './accessToken';
export type { AccessTokenOptions } from './accessToken';
export { authorizedFetch } from './authorizedFetch';
export type { AuthorizedFetchOptions } from './authorizedFetch';
export { describeError, readApiError } from './describeError';
export { forceSignOut } from './forceSignOut';
export { refreshSession } from './refreshSession';
export type { RefreshOptions } from './refreshSession';
export { bindSessionHooks } from './sessionHooks';
export type { SessionHooks } from './sessionHooks';
export { isTokenExpiring, readTokenExpiry } from './tokenExpiry';
