// A scripted hub connection for unit tests: it records every invocation, fails what a test tells
// it to, and lets the test drive the library's lifecycle callbacks.
import { vi } from 'vitest';
import type { Mock } from 'vitest';
import type { User } from '../records';
import { storeTokens, writeStoredUser } from '../session/storedSession';
import { HubConnectionState } from './hubLink';
import type { HubLink } from './hubLink';
import { hubSession } from './hubSession';
import { replaceHubLinkFactory } from './hubLink';

export class FakeHubLink implements HubLink {
  state: HubConnectionState = HubConnectionState.Disconnected;
  readonly invocations: string[] = [];
  /** Errors the next `start` calls throw, in order; `null` lets one succeed. */
  readonly startFailures: (Error | null)[] = [];
  /** Set to make invocations of one method fail. */
  failingMethod: string | null = null;
  startCalls = 0;
  private readonly handlers = new Map<string, (payload: unknown) => void>();
  private reconnecting: () => void = () => undefined;
  private reconnected: () => void = () => undefined;
  private closed: () => void = () => undefined;

  async start(): Promise<void> {
    this.startCalls += 1;
    this.state = HubConnectionState.Connecting;
    await Promise.resolve();
    const failure = this.startFailures.shift();
    if (failure) {
      this.state = HubConnectionState.Disconnected;
      throw failure;
    }
    this.state = HubConnectionState.Connected;
  }

  stop(): Promise<void> {
    this.state = HubConnectionState.Disconnected;
    this.closed();
    return Promise.resolve();
  }

  async invoke(methodName: string, ...args: unknown[]): Promise<unknown> {
    this.invocations.push([methodName, ...args.map(String)].join(' '));
    await Promise.resolve();
    if (methodName === this.failingMethod) throw new Error(`${methodName} refused`);
    return null;
  }

  on(eventName: string, handler: (payload: unknown) => void): void {
    this.handlers.set(eventName, handler);
  }

  onreconnecting(callback: () => void): void {
    this.reconnecting = callback;
  }

  onreconnected(callback: () => void): void {
    this.reconnected = callback;
  }

  onclose(callback: () => void): void {
    this.closed = callback;
  }

  /** Invocations other than the latency ping. */
  groupCalls(): string[] {
    return this.invocations.filter((call) => call !== 'Ping');
  }

  events(): string[] {
    return [...this.handlers.keys()];
  }

  emit(eventName: string, payload: unknown): void {
    this.handlers.get(eventName)?.(payload);
  }

  loseTransport(): void {
    this.state = HubConnectionState.Reconnecting;
    this.reconnecting();
  }

  regainTransport(): void {
    this.state = HubConnectionState.Connected;
    this.reconnected();
  }

  giveUp(): void {
    this.state = HubConnectionState.Disconnected;
    this.closed();
  }
}

/**
 * Every connection the hub builds from now on is a fake; the list holds them in order. The first
 * one's `start` fails with `startFailures` in turn.
 */
export function useFakeHubLinks(startFailures: readonly (Error | null)[] = []): {
  links: FakeHubLink[];
  restore: () => void;
} {
  const links: FakeHubLink[] = [];
  const restore = replaceHubLinkFactory(() => {
    const link = new FakeHubLink();
    if (links.length === 0) link.startFailures.push(...startFailures);
    links.push(link);
    return link;
  });
  return { links, restore };
}

export const signedInUser: User = {
  id: 'me',
  username: 'ada',
  displayName: 'Ada',
  email: 'ada@example.com',
  avatarUrl: null,
  bannerUrl: null,
  aboutMe: null,
  pronouns: null,
  status: 'online',
  isPlatformAdmin: false,
  allowDirectMessagesFromNonFriends: true,
};

/** A signed-in session: a token that never runs out (no expiry to read) and the stored user. */
export async function signInLocally(user: User): Promise<void> {
  await storeTokens('hub-test-token', 'hub-test-refresh');
  writeStoredUser(user);
}

/** Forgets everything the hub session holds (between tests). */
export function resetHubSession(): void {
  if (hubSession.pingTimeout !== null) clearTimeout(hubSession.pingTimeout);
  for (const timer of hubSession.typingTimers.values()) clearTimeout(timer);
  Object.assign(hubSession, {
    connection: null,
    startPromise: null,
    pingTimeout: null,
    typingTimers: new Map(),
    desiredServerIds: new Set(),
    desiredChannelId: null,
    desiredConversationId: null,
    joinedServerIds: new Set(),
    joinedChannelId: null,
    joinedConversationId: null,
    connectedBefore: false,
  });
}

export type FetchStub = Mock<(url: string, init?: RequestInit) => Promise<Response>>;

/** Answers every fetch with 204 and records method and URL. */
export function stubFetch(): FetchStub {
  const fetchStub: FetchStub = vi.fn(() => Promise.resolve(new Response(null, { status: 204 })));
  vi.stubGlobal('fetch', fetchStub);
  return fetchStub;
}

/** The JSON body a recorded request sent. */
export function sentJson(init: RequestInit | undefined): unknown {
  return typeof init?.body === 'string' ? (JSON.parse(init.body) as unknown) : undefined;
}
