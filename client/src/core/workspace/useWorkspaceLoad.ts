// The first load of the workspace, and its teardown when the workspace goes away (sign-out).
import { useEffect, useState } from 'react';
import { loadWorkspaceData, stopSignalR } from '../realtime';
import { resumeVoiceSession } from '../startup/voiceResume';
import { markFirstLoadSettled, markFirstLoadStarted } from '../startup/workspaceReady';
import { useNotificationStore } from '../stores/notificationStore';
import { openServer } from './navigation';

/** True while the first load runs; it ends the same way whether it succeeded or not. */
export function useWorkspaceLoad(): boolean {
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let mounted = true;
    markFirstLoadStarted();
    const load = async () => {
      try {
        const data = await loadWorkspaceData();
        const resumed = mounted && (await resumeVoiceSession(data));
        const first = data.servers[0];
        if (mounted && !resumed && first) await openServer(first.id);
      } catch (error) {
        console.warn('[app] the first workspace load failed', error);
      } finally {
        // Only the load still on screen lets waiting invites go on; sign-out does it otherwise.
        if (mounted) {
          markFirstLoadSettled();
          setLoading(false);
        }
      }
    };
    void load();
    return () => {
      mounted = false;
      useNotificationStore.getState().reset();
      stopSignalR().catch((error: unknown) => {
        console.warn('[signalr] stopping the hub failed', error);
      });
    };
  }, []);

  return loading;
}
