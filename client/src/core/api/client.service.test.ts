// @vitest-environment node
// The API client's session rules against the real service: refresh once and replay, never loop,
// sign out when nothing else is possible or the account is banned platform-wide.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { bindSessionHooks } from '../session/sessionHooks';
import { authorizedFetch } from '../session/authorizedFetch';
import { readApiError } from '../session/describeError';
import { resetForcedSignOut } from '../session/forceSignOut';
import { replacePageReload } from '../session/pageReload';
import { refreshSession, resetRefreshState } from '../session/refreshSession';
import {
  clearStoredSession,
  forgetCachedTokens,
  loadStoredTokens,
  storeSession,
  USER_KEY,
} from '../session/storedSession';
import { useAuthStore } from '../stores/authStore';
import {
  banFromPlatform,
  installBrowserStandIns,
  registerUser,
  signInAgain,
  startService,
  TEST_PASSWORD,
} from '../testing/service.testkit';
import type { BrowserStandIns, RunningService } from '../testing/service.testkit';
import type { AuthResponse } from '../records';
import { authApi } from './authApi';
import { apiClient } from './client';
import { apiUrl, pointAtService } from './config';
import { userApi } from './userApi';

// Read by the client without complaint, refused by the service: no `exp`, no valid signature.
const REFUSED_ACCESS_TOKEN = 'not-a-jwt';

let users = 0;
function nextUsername(): string {
  users += 1;
  return `client${String(users)}x${String(Date.now() % 100000)}`;
}

interface Observed {
  reload: ReturnType<typeof vi.fn>;
  restartRealtime: ReturnType<typeof vi.fn>;
  stopRealtime: ReturnType<typeof vi.fn>;
  storage: BrowserStandIns;
}

let restoreReload: () => void = () => undefined;

function observeSession(): Observed {
  const storage = installBrowserStandIns();
  forgetCachedTokens();
  resetRefreshState();
  resetForcedSignOut();
  useAuthStore.setState({ user: null, isAuthenticated: false });
  const reload = vi.fn();
  const restartRealtime = vi.fn(() => Promise.resolve());
  const stopRealtime = vi.fn(() => Promise.resolve());
  bindSessionHooks({ restartRealtime, stopRealtime });
  restoreReload = replacePageReload(reload);
  return { reload, restartRealtime, stopRealtime, storage };
}

function useService(options: { accessTokenLifetimeSeconds: number }): () => RunningService {
  let service: RunningService | undefined;
  let restoreOrigin: () => void = () => undefined;
  beforeAll(async () => {
    service = await startService(options);
    restoreOrigin = pointAtService(service.origin);
  });
  afterAll(async () => {
    restoreOrigin();
    await service?.stop();
  });
  return () => {
    if (!service) throw new Error('the service is not running');
    return service;
  };
}

afterEach(() => {
  restoreReload();
  bindSessionHooks({
    restartRealtime: () => Promise.resolve(),
    stopRealtime: () => Promise.resolve(),
  });
});

describe('with access tokens that are always about to expire', () => {
  // 30 s is below the request rule's 45 s margin: every stored token needs a refresh first.
  const service = useService({ accessTokenLifetimeSeconds: 30 });
  let observed: Observed;
  beforeEach(() => {
    observed = observeSession();
  });

  it('refreshes once for twenty requests sent together, and all twenty carry the new token', async () => {
    const session = await registerUser(service(), nextUsername());
    await storeSession(session);
    await service().settle();
    const since = service().log.length;

    const answers = await Promise.all(
      Array.from({ length: 20 }, () => apiClient.get<{ id: string }>('/users/me')),
    );

    await service().settle();
    expect(service().count('POST', '/auth/refresh', since)).toBe(1);
    const { accessToken } = await loadStoredTokens();
    expect(accessToken).not.toBe(session.accessToken);
    for (const answer of answers) {
      expect(answer.status).toBe(200);
      expect(answer.data.id).toBe(session.user.id);
      expect(answer.config.headers.Authorization).toBe(`Bearer ${String(accessToken)}`);
    }
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: true,
      user: { id: session.user.id },
    });
    // The request rule does not ask for a hub restart.
    expect(observed.restartRealtime).not.toHaveBeenCalled();
  });
});

describe('with access tokens that stay valid', () => {
  const service = useService({ accessTokenLifetimeSeconds: 600 });
  let observed: Observed;
  let session: AuthResponse;
  beforeEach(async () => {
    observed = observeSession();
    session = await registerUser(service(), nextUsername());
  });

  async function storeRefusedAccessToken(refreshToken = session.refreshToken): Promise<void> {
    await storeSession({ ...session, accessToken: REFUSED_ACCESS_TOKEN, refreshToken });
  }

  it('uses a token without exp until refused, then refreshes once, restarts the hub and replays', async () => {
    await storeRefusedAccessToken();
    await service().settle();
    const since = service().log.length;

    const me = await userApi.getMe();

    expect(me.id).toBe(session.user.id);
    await service().settle();
    expect(
      service()
        .log.slice(since)
        .map((entry) => `${entry.method} ${entry.path} ${String(entry.status)}`),
    ).toEqual(['GET /api/users/me 401', 'POST /api/auth/refresh 200', 'GET /api/users/me 200']);
    expect(observed.restartRealtime).toHaveBeenCalledTimes(1);
    expect(observed.reload).not.toHaveBeenCalled();
  });

  it('hands a replay that is refused again to the caller without another refresh', async () => {
    await storeRefusedAccessToken();
    const otherDevice = await signInAgain(service(), session.user.username);
    // Another device signs this one out just before the replay leaves.
    const interceptor = apiClient.interceptors.request.use(async (config) => {
      if (config.replayedAfterRefresh)
        await fetch(apiUrl('/auth/sessions/revoke-others'), {
          method: 'POST',
          headers: {
            Authorization: `Bearer ${otherDevice.accessToken}`,
            'X-Refresh-Token': otherDevice.refreshToken,
            'Content-Type': 'application/json',
          },
          body: '{}',
        });
      return config;
    });
    await service().settle();
    const since = service().log.length;

    try {
      await expect(userApi.getMe()).rejects.toMatchObject({ response: { status: 401 } });
    } finally {
      apiClient.interceptors.request.eject(interceptor);
    }

    await service().settle();
    expect(service().count('GET', '/users/me', since)).toBe(2);
    expect(service().count('POST', '/auth/refresh', since)).toBe(1);
    expect(observed.reload).not.toHaveBeenCalled();
  });

  it('passes a 401 of the refresh request itself to the caller and starts nothing', async () => {
    await storeSession(session);
    await service().settle();
    const since = service().log.length;

    await expect(authApi.refresh('no-such-refresh-token')).rejects.toMatchObject({
      response: { status: 401, data: { code: 'auth.refresh_token_invalid' } },
    });

    await service().settle();
    expect(service().count('POST', '/auth/refresh', since)).toBe(1);
    expect(observed.reload).not.toHaveBeenCalled();
    expect((await loadStoredTokens()).refreshToken).toBe(session.refreshToken);
  });

  it('signs out when the refresh after a 401 is refused too, and only once', async () => {
    await storeRefusedAccessToken('no-such-refresh-token');
    await service().settle();
    const since = service().log.length;

    const first = userApi.getMe();
    await vi.waitFor(() => {
      expect(observed.reload).toHaveBeenCalledTimes(1);
    });
    // Signed out now: the next 401 finds no refresh token, and the sign-out already running.
    const second = userApi.getMe();

    await service().settle();
    expect(service().count('GET', '/users/me', since)).toBe(2);
    expect(service().count('POST', '/auth/refresh', since)).toBe(1);
    expect(observed.reload).toHaveBeenCalledTimes(1);
    expect(observed.stopRealtime).toHaveBeenCalledTimes(1);
    expect(await loadStoredTokens()).toEqual({ accessToken: null, refreshToken: null });
    expect(observed.storage.localStorage.getItem(USER_KEY)).toBeNull();
    // The callers never hear back: the page is going away.
    const waiting = 'still waiting';
    expect(await Promise.race([first, second, Promise.resolve(waiting)])).toBe(waiting);
  });

  it('ends in the forced sign-out when a 401 arrives and no refresh token is stored', async () => {
    await service().settle();
    const since = service().log.length;

    void userApi.getMe();
    await vi.waitFor(() => {
      expect(observed.reload).toHaveBeenCalledTimes(1);
    });

    await service().settle();
    expect(service().count('GET', '/users/me', since)).toBe(1);
    expect(service().count('POST', '/auth/refresh', since)).toBe(0);
  });

  it('signs out on a platform-wide ban, whatever request it answered', async () => {
    await storeSession(session);
    observed.storage.sessionStorage.setItem('parlune.voice.resume', '{"scope":"channel"}');
    await banFromPlatform(service(), session.user.id);
    await service().settle();
    const since = service().log.length;

    void authApi.getSessions();
    await vi.waitFor(() => {
      expect(observed.reload).toHaveBeenCalledTimes(1);
    });

    await service().settle();
    expect(
      service()
        .log.slice(since)
        .map((entry) => entry.status),
    ).toContain(403);
    expect(service().count('POST', '/auth/refresh', since)).toBe(0);
    expect(observed.stopRealtime).toHaveBeenCalledTimes(1);
    expect(await loadStoredTokens()).toEqual({ accessToken: null, refreshToken: null });
    expect(observed.storage.sessionStorage.getItem('parlune.voice.resume')).toBeNull();
  });

  it('hands the ban to the sign-in form when a banned account signs in, without a reload', async () => {
    await banFromPlatform(service(), session.user.id);

    const failure = await authApi
      .login({ identifier: session.user.username, password: TEST_PASSWORD })
      .catch((error: unknown) => error);

    expect(readApiError(failure)?.code).toBe('auth.platform_banned');
    expect(observed.reload).not.toHaveBeenCalled();
    expect(observed.stopRealtime).not.toHaveBeenCalled();
  });

  it('sends the refresh token with the device sessions so the service can spare this one', async () => {
    await storeSession(session);
    const otherDevice = await signInAgain(service(), session.user.username);

    const before = await authApi.getSessions();
    expect(before).toHaveLength(2);
    expect(before.filter((entry) => entry.isCurrent)).toHaveLength(1);
    await authApi.revokeOtherSessions();
    const after = await authApi.getSessions();

    expect(after).toHaveLength(1);
    expect(after[0]?.isCurrent).toBe(true);
    expect(after[0]?.id).toBe(before.find((entry) => entry.isCurrent)?.id);
    await expect(
      fetch(apiUrl('/users/me'), {
        headers: { Authorization: `Bearer ${otherDevice.accessToken}` },
      }),
    ).resolves.toMatchObject({ status: 401 });
  });

  it('drops a refresh answer that arrives after the session was cleared', async () => {
    await storeRefusedAccessToken();

    await service().settle();
    const since = service().log.length;

    const refreshing = refreshSession({ restartRealtime: true });
    await clearStoredSession();

    expect(await refreshing).toBeNull();
    await service().settle();
    expect(service().log.slice(since)[0]).toMatchObject({ path: '/api/auth/refresh', status: 200 });
    expect(await loadStoredTokens()).toEqual({ accessToken: null, refreshToken: null });
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(observed.restartRealtime).not.toHaveBeenCalled();
  });

  it('authorizedFetch refreshes once after a 401, and sends nothing without a token', async () => {
    await storeRefusedAccessToken();
    await service().settle();
    const since = service().log.length;

    const answer = await authorizedFetch(apiUrl('/users/me'));

    expect(answer?.status).toBe(200);
    await service().settle();
    expect(service().count('POST', '/auth/refresh', since)).toBe(1);
    expect(observed.restartRealtime).toHaveBeenCalledTimes(1);

    await clearStoredSession();
    expect(await authorizedFetch(apiUrl('/users/me'))).toBeNull();
  });
});
