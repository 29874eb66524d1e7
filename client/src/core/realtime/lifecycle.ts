// What the client does when the library loses, regains or closes a connection. Callbacks of a
// connection that is no longer the current one (disposed by a stop or a restart) are ignored, so a
// restart does not flash the user offline.
import { setOwnMemberStatus } from '../stores/ownPresence';
import { usePresencePreferenceStore } from '../stores/presencePreferenceStore';
import { useRealtimeStore } from '../stores/realtimeStore';
import { announcePresence } from './announcePresence';
import { reconcileGroups } from './groups';
import type { HubLink } from './hubLink';
import { forgetJoinedGroups, isCurrentLink } from './hubSession';
import { cancelLatencyPing, restartLatencyPing } from './latency';
import { reloadShownMessages } from './messageReload';

function onReconnecting(link: HubLink): void {
  if (!isCurrentLink(link)) return;
  cancelLatencyPing();
  const realtime = useRealtimeStore.getState();
  realtime.setStatus('connecting');
  realtime.setLatency(null);
  setOwnMemberStatus(usePresencePreferenceStore.getState().preference);
}

async function onReconnected(link: HubLink): Promise<void> {
  if (!isCurrentLink(link)) return;
  forgetJoinedGroups();
  const realtime = useRealtimeStore.getState();
  realtime.setStatus('connected');
  try {
    await announcePresence();
    await reconcileGroups();
    void reloadShownMessages();
    await restartLatencyPing(link);
  } catch (error) {
    console.warn('[signalr] restoring the connection failed', error);
    if (!isCurrentLink(link)) return;
    realtime.setStatus('error');
    realtime.setLatency(null);
  }
}

function onClosed(link: HubLink): void {
  if (!isCurrentLink(link)) return;
  forgetJoinedGroups();
  cancelLatencyPing();
  const realtime = useRealtimeStore.getState();
  realtime.setStatus('disconnected');
  realtime.setLatency(null);
  setOwnMemberStatus('offline');
}

export function attachLifecycleHandlers(link: HubLink): void {
  link.onreconnecting(() => {
    onReconnecting(link);
  });
  link.onreconnected(() => {
    void onReconnected(link);
  });
  link.onclose(() => {
    onClosed(link);
  });
}
