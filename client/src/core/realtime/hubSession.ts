// The one hub session of the client: its connection, the running start attempt, the timers, and
// the groups the client wants against those the service has confirmed for the current connection.
import type { HubLink } from './hubLink';

/** Delays before each automatic reconnect attempt; after the last one fails the connection closes. */
export const HUB_RECONNECT_DELAYS_MS: readonly number[] = [0, 1000, 3000, 5000, 10000];
export const LATENCY_PING_INTERVAL_MS = 20_000;
export const TYPING_LIFETIME_MS = 3000;
/** The hub asks for a token good for this long, so it never connects with one about to run out. */
export const HUB_TOKEN_MARGIN_SECONDS = 60;
export const HUB_RESTART_TOKEN_MARGIN_SECONDS = 30;

export interface HubSession {
  connection: HubLink | null;
  startPromise: Promise<void> | null;
  pingTimeout: ReturnType<typeof setTimeout> | null;
  /** Bumped whenever the ping schedule is cancelled, so a ping in flight does not schedule again. */
  pingGeneration: number;
  /** "<scope id>:<user id>" to the timer that ends that typing entry. */
  typingTimers: Map<string, ReturnType<typeof setTimeout>>;
  desiredServerIds: Set<string>;
  desiredChannelId: string | null;
  desiredConversationId: string | null;
  joinedServerIds: Set<string>;
  joinedChannelId: string | null;
  joinedConversationId: string | null;
  /** A connection of this sign-in was up before: the next one may have missed events. */
  connectedBefore: boolean;
}

export const hubSession: HubSession = {
  connection: null,
  startPromise: null,
  pingTimeout: null,
  pingGeneration: 0,
  typingTimers: new Map(),
  desiredServerIds: new Set(),
  desiredChannelId: null,
  desiredConversationId: null,
  joinedServerIds: new Set(),
  joinedChannelId: null,
  joinedConversationId: null,
  connectedBefore: false,
};

/** A new transport has joined no group yet. */
export function forgetJoinedGroups(): void {
  hubSession.joinedServerIds = new Set();
  hubSession.joinedChannelId = null;
  hubSession.joinedConversationId = null;
}

export function forgetWantedGroups(): void {
  hubSession.desiredServerIds = new Set();
  hubSession.desiredChannelId = null;
  hubSession.desiredConversationId = null;
}

export function isCurrentLink(link: HubLink): boolean {
  return hubSession.connection === link;
}
