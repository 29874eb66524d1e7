// The round trip to the service, measured with `Ping` every 20 seconds while connected.
import { useRealtimeStore } from '../stores/realtimeStore';
import { HubConnectionState } from './hubLink';
import type { HubLink } from './hubLink';
import { hubSession, isCurrentLink, LATENCY_PING_INTERVAL_MS } from './hubSession';

export function cancelLatencyPing(): void {
  hubSession.pingGeneration += 1;
  if (hubSession.pingTimeout !== null) clearTimeout(hubSession.pingTimeout);
  hubSession.pingTimeout = null;
}

async function measure(link: HubLink): Promise<number | null> {
  if (link.state !== HubConnectionState.Connected) return null;
  const started = performance.now();
  try {
    await link.invoke('Ping');
    return Math.max(0, Math.round(performance.now() - started));
  } catch {
    return null;
  }
}

/** Pings once now and then every interval, until `cancelLatencyPing`. */
export async function runLatencyPing(link: HubLink): Promise<void> {
  const generation = hubSession.pingGeneration;
  const latency = await measure(link);
  if (generation !== hubSession.pingGeneration || !isCurrentLink(link)) return;
  useRealtimeStore.getState().setLatency(latency);
  hubSession.pingTimeout = setTimeout(() => {
    hubSession.pingTimeout = null;
    void runLatencyPing(link);
  }, LATENCY_PING_INTERVAL_MS);
}

/** Cancels any schedule and starts a new one. */
export function restartLatencyPing(link: HubLink): Promise<void> {
  cancelLatencyPing();
  return runLatencyPing(link);
}
