// After a reload, back into the voice room the user was in, once the servers and conversations are
// loaded. A record that matches nothing loaded is ignored and the first server opens as usual.
import { readResumeRecord } from '../../voice/engine/resumeRecord';
import { voiceEngine } from '../../voice/voiceEngine';
import type { WorkspaceData } from '../realtime/workspaceLoad';
import { useServerStore } from '../stores/serverStore';
import { useVoiceStore } from '../stores/voiceStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { openServer, selectChannel } from '../workspace/navigation';

/**
 * True when the room was found and is being rejoined; the join itself is not awaited, so the
 * workspace shows while it connects.
 */
export async function resumeVoiceSession({
  servers,
  conversations,
}: WorkspaceData): Promise<boolean> {
  const record = readResumeRecord();
  if (!record) return false;
  if (record.scope === 'conversation') {
    if (!conversations.some((conversation) => conversation.id === record.roomId)) return false;
    useVoiceStore.getState().setActiveScreenShareUserId(null);
    const workspace = useWorkspaceStore.getState();
    workspace.setActiveWorkspace('friends');
    workspace.setSelectedConversationId(record.roomId);
    void voiceEngine.joinConversationVoice(record.roomId);
    return true;
  }
  const serverId = record.serverId;
  if (serverId === null || !servers.some((server) => server.id === serverId)) return false;
  await openServer(serverId);
  const channel = useServerStore
    .getState()
    .channels[serverId]?.find((entry) => entry.id === record.roomId && entry.type === 'voice');
  if (!channel) return false;
  void selectChannel(channel);
  return true;
}
