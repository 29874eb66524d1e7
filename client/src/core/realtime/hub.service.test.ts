// @vitest-environment node
// The hub against the running service: connect and measure, join a server's group and receive its
// events into the stores, rejoin after a dropped transport, a refused token refreshed once, and the
// restart a token refresh asks for.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { pointAtService } from '../api/config';
import type { AuthResponse, Server } from '../records';
import { refreshSession, resetRefreshState } from '../session/refreshSession';
import { forgetCachedTokens, storeSession } from '../session/storedSession';
import { useAuthStore } from '../stores/authStore';
import { aMember } from '../stores/fixtures.testkit';
import { useRealtimeStore } from '../stores/realtimeStore';
import { useServerStore } from '../stores/serverStore';
import {
  installBrowserStandIns,
  registerUser,
  serviceRequest,
  signInAgain,
  startService,
} from '../testing/service.testkit';
import type { RunningService } from '../testing/service.testkit';
import { joinServer, startSignalR, stopSignalR } from './hub';
import { hubSession } from './hubSession';
import './sessionBinding';

let service: RunningService;
let restoreOrigin: () => void = () => undefined;
let users = 0;

beforeAll(async () => {
  service = await startService({ accessTokenLifetimeSeconds: 600 });
  restoreOrigin = pointAtService(service.origin);
});

afterAll(async () => {
  restoreOrigin();
  await service.stop();
});

interface Member {
  session: AuthResponse;
  /** The same account signed in elsewhere, to cause events without the client under test. */
  otherDevice: AuthResponse;
  server: Server;
}

async function signedInMemberOfAServer(accessToken?: string): Promise<Member> {
  users += 1;
  const username = `hub${String(users)}x${String(Date.now() % 100000)}`;
  const session = await registerUser(service, username);
  const otherDevice = await signInAgain(service, username);
  const server = await serviceRequest<Server>(service, 'POST', '/servers', {
    token: session.accessToken,
    body: { name: `Server of ${username}` },
  });
  await storeSession({ ...session, accessToken: accessToken ?? session.accessToken });
  useAuthStore.setState({ user: session.user, isAuthenticated: true });
  useServerStore.getState().setMembers(server.id, [aMember(session.user.id)]);
  return { session, otherDevice, server };
}

function ownStatusIn(member: Member): string | undefined {
  return useServerStore.getState().members[member.server.id]?.[0]?.status;
}

async function choosePresenceElsewhere(member: Member, status: string): Promise<void> {
  await serviceRequest(service, 'PATCH', '/users/me', {
    token: member.otherDevice.accessToken,
    body: { status },
  });
}

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  installBrowserStandIns();
  forgetCachedTokens();
  resetRefreshState();
  useRealtimeStore.getState().reset();
  useServerStore.getState().reset();
});

afterEach(async () => {
  await stopSignalR();
});

describe('the hub against the service', () => {
  it('connects, measures the latency and announces the stored presence', async () => {
    await signedInMemberOfAServer();
    const before = service.log.length;
    await startSignalR();
    expect(useRealtimeStore.getState().status).toBe('connected');
    expect(useRealtimeStore.getState().latencyMs).toBeGreaterThanOrEqual(0);
    await service.settle();
    expect(service.count('PATCH', '/users/me', before)).toBe(1);
  });

  it('receives the events of a joined server group, and is refused a server it is not in', async () => {
    const member = await signedInMemberOfAServer();
    await startSignalR();
    await joinServer(member.server.id);
    await expect(joinServer('999999')).rejects.toThrow();
    expect([...hubSession.joinedServerIds]).toEqual([member.server.id]);

    await choosePresenceElsewhere(member, 'idle');
    await vi.waitFor(() => {
      expect(ownStatusIn(member)).toBe('idle');
    });

    await serviceRequest(service, 'PATCH', '/users/me', {
      token: member.otherDevice.accessToken,
      body: { displayName: 'Renamed elsewhere' },
    });
    await vi.waitFor(() => {
      expect(useAuthStore.getState().user?.displayName).toBe('Renamed elsewhere');
    });
  });

  it('rejoins the server group after the transport drops', async () => {
    const member = await signedInMemberOfAServer();
    await joinServer(member.server.id);
    await vi.waitFor(() => {
      expect(hubSession.joinedServerIds.has(member.server.id)).toBe(true);
    });
    const statuses: string[] = [];
    const unsubscribe = useRealtimeStore.subscribe((state) => statuses.push(state.status));

    // The library sees its transport fail and runs its reconnect sequence.
    const transport = Reflect.get(hubSession.connection ?? {}, 'connection') as {
      stop: (error?: Error) => Promise<void>;
    };
    await transport.stop(new Error('transport dropped'));
    await vi.waitFor(() => {
      expect(statuses).toContain('connecting');
      expect(useRealtimeStore.getState().status).toBe('connected');
      expect(hubSession.joinedServerIds.has(member.server.id)).toBe(true);
    });
    unsubscribe();

    await choosePresenceElsewhere(member, 'dnd');
    await vi.waitFor(() => {
      expect(ownStatusIn(member)).toBe('dnd');
    });
  });

  it('refreshes a refused token once and connects with the new one', async () => {
    await signedInMemberOfAServer('not-a-jwt');
    const before = service.log.length;
    await startSignalR();
    expect(useRealtimeStore.getState().status).toBe('connected');
    await service.settle();
    expect(service.count('POST', '/auth/refresh', before)).toBe(1);
  });

  it('a token refresh that asks for it restarts the hub, keeping the groups', async () => {
    const member = await signedInMemberOfAServer();
    await startSignalR();
    await joinServer(member.server.id);
    const first = hubSession.connection;

    await refreshSession({ restartRealtime: true });
    await vi.waitFor(() => {
      expect(hubSession.connection).not.toBe(first);
      expect(useRealtimeStore.getState().status).toBe('connected');
      expect(hubSession.joinedServerIds.has(member.server.id)).toBe(true);
    });

    await choosePresenceElsewhere(member, 'idle');
    await vi.waitFor(() => {
      expect(ownStatusIn(member)).toBe('idle');
    });
  });
});
