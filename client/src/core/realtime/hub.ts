// The hub connection's life: one start at a time, one refresh-and-retry when the service refuses the
// token, stop and restart, and the group wishes of the views.
import { getValidAccessToken } from '../session/accessToken';
import { refreshSession } from '../session/refreshSession';
import { loadStoredTokens } from '../session/storedSession';
import { setOwnMemberStatus } from '../stores/ownPresence';
import { useRealtimeStore } from '../stores/realtimeStore';
import { announcePresence } from './announcePresence';
import { attachEventHandlers } from './events/catalogue';
import { reconcileGroups } from './groups';
import { createHubLink, HubConnectionState } from './hubLink';
import type { HubLink } from './hubLink';
import {
  forgetJoinedGroups,
  forgetWantedGroups,
  HUB_RESTART_TOKEN_MARGIN_SECONDS,
  HUB_TOKEN_MARGIN_SECONDS,
  hubSession,
  isCurrentLink,
} from './hubSession';
import { cancelLatencyPing, runLatencyPing } from './latency';
import { reloadShownMessages } from './messageReload';
import { attachLifecycleHandlers } from './lifecycle';
import { cancelTypingTimers } from './typing';

/** A start on a connection that a stop or restart has replaced: it ends without a trace. */
class ReplacedConnection extends Error {}

function isAuthorizationFailure(error: unknown): boolean {
  const text = error instanceof Error ? error.message : String(error);
  return text.includes('Unauthorized') || text.includes("Status code '401'");
}

function setOffline(status: 'disconnected' | 'error'): void {
  const realtime = useRealtimeStore.getState();
  realtime.setStatus(status);
  realtime.setLatency(null);
}

function ensureCurrent(link: HubLink): void {
  if (!isCurrentLink(link)) throw new ReplacedConnection();
}

async function startSequence(link: HubLink): Promise<void> {
  useRealtimeStore.getState().setStatus('connecting');
  await link.start();
  ensureCurrent(link);
  useRealtimeStore.getState().setStatus('connected');
  await runLatencyPing(link);
  ensureCurrent(link);
  await announcePresence();
  ensureCurrent(link);
  await reconcileGroups();
  // A restart after a lost connection: what was sent meanwhile is fetched again.
  if (hubSession.connectedBefore) void reloadShownMessages();
  hubSession.connectedBefore = true;
}

async function startWithOneRetry(link: HubLink): Promise<void> {
  try {
    await startSequence(link);
    return;
  } catch (error) {
    if (error instanceof ReplacedConnection || !isCurrentLink(link)) return;
    if (!isAuthorizationFailure(error)) {
      console.warn('[signalr] connection start failed', error);
      setOffline('error');
      return;
    }
  }
  useRealtimeStore.getState().setLatency(null);
  const renewed = await refreshSession();
  if (!isCurrentLink(link)) return;
  if (!renewed) {
    setOffline('disconnected');
    return;
  }
  try {
    await startSequence(link);
  } catch (error) {
    if (error instanceof ReplacedConnection || !isCurrentLink(link)) return;
    console.warn('[signalr] connection start failed after a token refresh', error);
    setOffline(isAuthorizationFailure(error) ? 'disconnected' : 'error');
  }
}

/** Drops the connection but keeps the wanted groups, for the next start. */
async function disposeConnection(): Promise<void> {
  const link = hubSession.connection;
  hubSession.connection = null;
  forgetJoinedGroups();
  cancelLatencyPing();
  useRealtimeStore.getState().setLatency(null);
  if (!link || link.state === HubConnectionState.Disconnected) return;
  try {
    await link.stop();
  } catch (error) {
    console.warn('[signalr] stopping the old connection failed', error);
  }
}

function beginStartAttempt(): Promise<void> {
  const attempt = (async () => {
    await disposeConnection();
    const link = createHubLink();
    attachLifecycleHandlers(link);
    attachEventHandlers(link);
    hubSession.connection = link;
    await startWithOneRetry(link);
  })().finally(() => {
    if (hubSession.startPromise === attempt) hubSession.startPromise = null;
  });
  hubSession.startPromise = attempt;
  return attempt;
}

/** Connects when needed; when already connected, only brings the groups up to date. */
export async function startSignalR(): Promise<void> {
  const token = await getValidAccessToken({ minValiditySeconds: HUB_TOKEN_MARGIN_SECONDS });
  if (!token) {
    setOffline('disconnected');
    return;
  }
  if (hubSession.connection?.state === HubConnectionState.Connected) {
    await reconcileGroups();
    return;
  }
  if (hubSession.startPromise) {
    await hubSession.startPromise;
    return;
  }
  await beginStartAttempt();
}

/** Disconnects, forgets the wanted groups and shows the user offline. */
export async function stopSignalR(): Promise<void> {
  forgetWantedGroups();
  hubSession.connectedBefore = false;
  cancelTypingTimers();
  await disposeConnection();
  setOffline('disconnected');
  setOwnMemberStatus('offline');
}

/** Connects again (a fresh token, the reconnect button), keeping the wanted groups. */
export async function restartSignalR(): Promise<void> {
  const token = await getValidAccessToken({
    minValiditySeconds: HUB_RESTART_TOKEN_MARGIN_SECONDS,
  });
  if (!token) {
    await stopSignalR();
    return;
  }
  await disposeConnection();
  // A start still running belongs to the connection just dropped; it ends at its next step.
  await hubSession.startPromise;
  await startSignalR();
}

/** Reconciles now when connected; starts the hub when there is no connection (not awaited). */
async function applyWantedGroups(): Promise<void> {
  const { accessToken } = await loadStoredTokens();
  if (!accessToken) return;
  const link = hubSession.connection;
  if (!link || link.state === HubConnectionState.Disconnected) {
    startSignalR().catch((error: unknown) => {
      console.warn('[signalr] connection start failed', error);
    });
    return;
  }
  await reconcileGroups();
}

export function joinServer(serverId: string): Promise<void> {
  hubSession.desiredServerIds.add(serverId);
  return applyWantedGroups();
}

export function joinChannel(channelId: string): Promise<void> {
  hubSession.desiredChannelId = channelId;
  return applyWantedGroups();
}

export function joinConversation(conversationId: string): Promise<void> {
  hubSession.desiredConversationId = conversationId;
  return applyWantedGroups();
}

export async function leaveServer(serverId: string): Promise<void> {
  hubSession.desiredServerIds.delete(serverId);
  const link = hubSession.connection;
  if (!link || link.state === HubConnectionState.Disconnected) {
    hubSession.joinedServerIds.delete(serverId);
    return;
  }
  await reconcileGroups();
}

export async function leaveChannel(channelId: string): Promise<void> {
  if (hubSession.desiredChannelId === channelId) hubSession.desiredChannelId = null;
  if (hubSession.joinedChannelId === channelId) await reconcileGroups();
}

export async function leaveConversation(conversationId: string): Promise<void> {
  if (hubSession.desiredConversationId === conversationId) hubSession.desiredConversationId = null;
  if (hubSession.joinedConversationId === conversationId) await reconcileGroups();
}

async function announceTyping(method: string, scopeId: string): Promise<void> {
  const link = hubSession.connection;
  if (link?.state !== HubConnectionState.Connected) return;
  try {
    await link.invoke(method, scopeId);
  } catch (error) {
    console.warn('[signalr] typing announcement failed', error);
  }
}

export function sendTyping(channelId: string): Promise<void> {
  return announceTyping('StartTyping', channelId);
}

export function sendConversationTyping(conversationId: string): Promise<void> {
  return announceTyping('StartConversationTyping', conversationId);
}
