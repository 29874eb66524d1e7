// Deleting a server the user owns, or leaving one they do not.
import { serverApi } from '../api/serverApi';
import { translate } from '../i18n';
import type { Server } from '../records';
import { removeServerLocally } from '../realtime/serverRemoval';
import { realtimeHooks } from '../realtime/voiceHooks';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { useVoiceStore } from '../stores/voiceStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { openServer } from './navigation';
import type { RemovalMode } from './serverDockRules';

function inVoiceOf(serverId: string): boolean {
  const voice = useVoiceStore.getState();
  if (voice.activeScope !== 'channel' || voice.activeChannelId === null) return false;
  const channels = useServerStore.getState().channels[serverId] ?? [];
  return channels.some((channel) => channel.id === voice.activeChannelId);
}

/** Throws (changing nothing locally) when the service refuses; the dialog shows the toast. */
export async function removeServer(server: Server, mode: RemovalMode): Promise<void> {
  if (inVoiceOf(server.id)) await realtimeHooks.leaveVoiceChannel();
  if (mode === 'delete') await serverApi.delete(server.id);
  else await serverApi.leave(server.id);

  const wasOnScreen =
    useWorkspaceStore.getState().activeWorkspace === 'server' &&
    useServerStore.getState().activeServerId === server.id;
  await removeServerLocally(server.id);
  const next = useServerStore.getState().servers[0];
  if (wasOnScreen && next)
    openServer(next.id).catch((error: unknown) => {
      console.warn('[app] the next server could not be loaded', error);
    });
  useToastStore
    .getState()
    .success(
      translate(mode === 'delete' ? 'serverManage.success.delete' : 'serverManage.success.leave'),
    );
}
