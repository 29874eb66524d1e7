// Sign-in, registration, the desktop hand-off, refresh and the device sessions.
import type { AuthResponse, AuthSession } from '../records';
import { loadStoredTokens } from '../session/storedSession';
import { call, callForNothing, path } from './http';

export interface AcceptedLegalDocument {
  slug: string;
  version: string;
}

export interface RegisterRequest {
  username: string;
  /** Left out when empty. */
  displayName?: string;
  email: string;
  password: string;
  acceptedLegalDocuments: AcceptedLegalDocument[];
}

export interface LoginRequest {
  /** User name or e-mail. */
  identifier: string;
  password: string;
}

// Lets the service mark and spare the session of this device; left out when none is stored.
async function refreshTokenHeader(): Promise<Record<string, string>> {
  const { refreshToken } = await loadStoredTokens();
  return refreshToken ? { 'X-Refresh-Token': refreshToken } : {};
}

export const authApi = {
  register: (body: RegisterRequest) => call<AuthResponse>('POST', '/auth/register', { body }),

  login: (body: LoginRequest) => call<AuthResponse>('POST', '/auth/login', { body }),

  exchangeHandoff: (code: string) =>
    call<AuthResponse>('POST', '/auth/handoff/exchange', { body: { code } }),

  refresh: (token: string) => call<AuthResponse>('POST', '/auth/refresh', { body: { token } }),

  getSessions: async () =>
    call<AuthSession[]>('GET', '/auth/sessions', { headers: await refreshTokenHeader() }),

  revokeSession: (sessionId: string) => callForNothing('DELETE', path`/auth/sessions/${sessionId}`),

  revokeOtherSessions: async () =>
    callForNothing('POST', '/auth/sessions/revoke-others', {
      body: {},
      headers: await refreshTokenHeader(),
    }),
};
