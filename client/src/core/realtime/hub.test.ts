// The hub connection's life against a scripted connection: one start at a time, the retry after a
// refused token, the lifecycle callbacks, group reconciliation, the latency ping and typing expiry.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { refreshSession } from '../session/refreshSession';
import { clearStoredSession, forgetCachedTokens } from '../session/storedSession';
import { aMember } from '../stores/fixtures.testkit';
import { usePresencePreferenceStore } from '../stores/presencePreferenceStore';
import { useRealtimeStore } from '../stores/realtimeStore';
import { useServerStore } from '../stores/serverStore';
import {
  resetHubSession,
  sentJson,
  signedInUser,
  signInLocally,
  stubFetch,
  useFakeHubLinks,
} from './fakeHubLink.testkit';
import type { FakeHubLink, FetchStub } from './fakeHubLink.testkit';
import {
  joinChannel,
  joinConversation,
  joinServer,
  leaveServer,
  restartSignalR,
  startSignalR,
  stopSignalR,
} from './hub';
import { reconcileGroups } from './groups';
import { hubSession } from './hubSession';
import { showTyping } from './typing';

vi.mock('../session/refreshSession', () => ({ refreshSession: vi.fn() }));

const me = signedInUser;

let fake: ReturnType<typeof useFakeHubLinks>;
let fetchStub: FetchStub;

function realtime() {
  return useRealtimeStore.getState();
}

function ownMemberStatus(): string | undefined {
  return useServerStore.getState().members.s1?.find((member) => member.userId === 'me')?.status;
}

function presenceAnnouncements(): unknown[] {
  return fetchStub.mock.calls
    .filter(([url, init]) => url.endsWith('/users/me') && init?.method === 'PATCH')
    .map(([, init]) => sentJson(init));
}

async function connected(): Promise<FakeHubLink> {
  await startSignalR();
  const link = fake.links.at(-1);
  if (!link) throw new Error('no connection was built');
  return link;
}

beforeEach(async () => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  resetHubSession();
  forgetCachedTokens();
  window.localStorage.clear();
  useRealtimeStore.getState().reset();
  useServerStore.getState().reset();
  useServerStore.getState().setMembers('s1', [aMember('me'), aMember('other')]);
  usePresencePreferenceStore.getState().setPreference('dnd');
  vi.mocked(refreshSession).mockReset();
  fetchStub = stubFetch();
  fake = useFakeHubLinks();
  await signInLocally(me);
});

afterEach(() => {
  fake.restore();
  vi.useRealTimers();
});

describe('starting', () => {
  it('connects, pings, announces the stored presence and joins the wanted groups', async () => {
    hubSession.desiredServerIds.add('s1');
    hubSession.desiredChannelId = 'c1';
    const link = await connected();
    expect(realtime().status).toBe('connected');
    expect(realtime().latencyMs).not.toBeNull();
    expect(link.invocations).toEqual(['Ping', 'JoinServer s1', 'JoinChannel c1']);
    expect(presenceAnnouncements()).toEqual([{ status: 'dnd' }]);
    expect(ownMemberStatus()).toBe('dnd');
  });

  it('shares one attempt between concurrent starts', async () => {
    await Promise.all([startSignalR(), startSignalR(), startSignalR()]);
    expect(fake.links).toHaveLength(1);
    expect(fake.links[0]?.startCalls).toBe(1);
  });

  it('only reconciles when already connected', async () => {
    const link = await connected();
    hubSession.desiredServerIds.add('s2');
    await startSignalR();
    expect(fake.links).toHaveLength(1);
    expect(link.groupCalls()).toEqual(['JoinServer s2']);
  });

  it('stays disconnected without a stored token, and a join only records the wish', async () => {
    await clearStoredSession();
    await joinChannel('c1');
    await startSignalR();
    expect(fake.links).toHaveLength(0);
    expect(hubSession.desiredChannelId).toBe('c1');
    expect(realtime().status).toBe('disconnected');
  });

  const unauthorized = new Error('Failed to complete negotiation with the server: Unauthorized');
  const refused401 = new Error("Unauthorized: Status code '401'");
  const broken = new Error('WebSocket failed to connect');
  const renewed = { user: me, accessToken: 'fresh', refreshToken: 'fresh-r' };

  it.each([
    ['a refused token, a refresh, then success', [unauthorized, null], renewed, 'connected', 2],
    ['a refused token twice', [unauthorized, refused401], renewed, 'disconnected', 2],
    ['a refused token, then another failure', [unauthorized, broken], renewed, 'error', 2],
    ['a refused token and no refresh', [unauthorized], null, 'disconnected', 1],
    ['a failure other than authorisation', [broken], renewed, 'error', 1],
  ] as const)('%s ends %s', async (_case, failures, refreshAnswer, status, starts) => {
    vi.mocked(refreshSession).mockResolvedValue(refreshAnswer);
    fake.restore();
    fake = useFakeHubLinks(failures);
    await startSignalR();
    expect(realtime().status).toBe(status);
    expect(fake.links).toHaveLength(1);
    expect(fake.links[0]?.startCalls).toBe(starts);
    if (status !== 'connected') expect(realtime().latencyMs).toBeNull();
  });
});

describe('lifecycle', () => {
  it('goes connecting on a transport loss, then rejoins every wanted group and announces again', async () => {
    hubSession.desiredServerIds.add('s1');
    hubSession.desiredServerIds.add('s2');
    hubSession.desiredChannelId = 'c1';
    hubSession.desiredConversationId = 'd1';
    const link = await connected();
    link.invocations.length = 0;

    link.loseTransport();
    expect(realtime().status).toBe('connecting');
    expect(realtime().latencyMs).toBeNull();
    expect(ownMemberStatus()).toBe('dnd');

    link.regainTransport();
    await vi.waitFor(() => {
      expect(link.groupCalls()).toEqual([
        'JoinServer s1',
        'JoinServer s2',
        'JoinChannel c1',
        'JoinConversation d1',
      ]);
    });
    expect(realtime().status).toBe('connected');
    expect(presenceAnnouncements()).toHaveLength(2);
  });

  it('shows an error when restoring the groups fails after a reconnect', async () => {
    hubSession.desiredServerIds.add('s1');
    const link = await connected();
    link.loseTransport();
    link.failingMethod = 'JoinServer';
    link.regainTransport();
    await vi.waitFor(() => {
      expect(realtime().status).toBe('error');
    });
    expect(realtime().latencyMs).toBeNull();
  });

  it('closes to disconnected and offline once the reconnect attempts are spent', async () => {
    hubSession.desiredServerIds.add('s1');
    const link = await connected();
    link.loseTransport();
    link.giveUp();
    expect(realtime().status).toBe('disconnected');
    expect(realtime().latencyMs).toBeNull();
    expect(ownMemberStatus()).toBe('offline');
    expect(hubSession.joinedServerIds.size).toBe(0);
    expect(hubSession.desiredServerIds.has('s1')).toBe(true);
  });

  it('stop forgets the wanted groups; restart keeps them on a new connection', async () => {
    hubSession.desiredServerIds.add('s1');
    await connected();
    await restartSignalR();
    expect(fake.links).toHaveLength(2);
    expect(fake.links[0]?.state).toBe('Disconnected');
    expect(fake.links[1]?.groupCalls()).toEqual(['JoinServer s1']);
    expect(realtime().status).toBe('connected');

    await stopSignalR();
    expect(realtime().status).toBe('disconnected');
    expect(ownMemberStatus()).toBe('offline');
    expect(hubSession.desiredServerIds.size).toBe(0);
  });

  it('a stop during a start leaves the hub disconnected, not in error', async () => {
    const started = startSignalR();
    await vi.waitFor(() => {
      expect(fake.links[0]?.startCalls).toBe(1);
    });
    await stopSignalR();
    await started;
    expect(realtime().status).toBe('disconnected');
  });
});

describe('groups', () => {
  it('leaves stale groups before joining wanted ones, in the fixed order', async () => {
    const link = await connected();
    Object.assign(hubSession, {
      joinedServerIds: new Set(['s1', 'old']),
      joinedChannelId: 'c0',
      joinedConversationId: 'd0',
      desiredServerIds: new Set(['s1', 's2']),
      desiredChannelId: 'c1',
      desiredConversationId: 'd1',
    });
    await reconcileGroups();
    expect(link.groupCalls()).toEqual([
      'LeaveChannel c0',
      'LeaveConversation d0',
      'LeaveServer old',
      'JoinServer s2',
      'JoinChannel c1',
      'JoinConversation d1',
    ]);
  });

  it('keeps what succeeded when a step fails, and the next pass repeats only the rest', async () => {
    const link = await connected();
    link.failingMethod = 'JoinChannel';
    await expect(joinServer('s1')).resolves.toBeUndefined();
    await expect(joinChannel('c1')).rejects.toThrow('JoinChannel refused');
    expect(hubSession.joinedServerIds.has('s1')).toBe(true);
    expect(hubSession.joinedChannelId).toBeNull();

    link.failingMethod = null;
    link.invocations.length = 0;
    await reconcileGroups();
    expect(link.groupCalls()).toEqual(['JoinChannel c1']);
  });

  it('keeps both servers of two openings and leaves only the one asked for', async () => {
    const link = await connected();
    await joinServer('A');
    await joinServer('B');
    await leaveServer('A');
    expect(link.groupCalls()).toEqual(['JoinServer A', 'JoinServer B', 'LeaveServer A']);
    expect([...hubSession.joinedServerIds]).toEqual(['B']);
  });

  it('a join with no connection starts the hub, which joins the group', async () => {
    await joinConversation('d1');
    await vi.waitFor(() => {
      expect(fake.links[0]?.groupCalls()).toEqual(['JoinConversation d1']);
    });
  });
});

describe('timers', () => {
  it('pings every 20 seconds until the transport is lost', async () => {
    vi.useFakeTimers();
    const link = await connected();
    const pings = () => link.invocations.filter((call) => call === 'Ping').length;
    expect(pings()).toBe(1);
    await vi.advanceTimersByTimeAsync(19_999);
    expect(pings()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(pings()).toBe(2);
    link.loseTransport();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(pings()).toBe(2);
  });

  it('keeps a typing entry 3 seconds after that user last typed there', async () => {
    vi.useFakeTimers();
    const ada = { channelId: 'c1', userId: 'u1', username: 'ada', displayName: 'Ada' };
    const bob = { channelId: 'c1', userId: 'u2', username: 'bob', displayName: 'Bob' };
    const typers = () => (realtime().typing.c1 ?? []).map((entry) => entry.userId);

    showTyping(ada);
    await vi.advanceTimersByTimeAsync(2000);
    showTyping(bob);
    showTyping(ada);
    expect(typers()).toEqual(['u2', 'u1']);
    await vi.advanceTimersByTimeAsync(2999);
    expect(typers()).toEqual(['u2', 'u1']);
    await vi.advanceTimersByTimeAsync(1);
    expect(typers()).toEqual([]);
    expect(hubSession.typingTimers.size).toBe(0);
  });
});
