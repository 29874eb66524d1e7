// Opening a quick-switcher row changes only what is selected: no load and no voice join start here.
import { useServerStore } from '../stores/serverStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import type { SwitcherEntry } from './quickSwitcherEntries';

export function openSwitcherEntry(entry: SwitcherEntry): void {
  const workspace = useWorkspaceStore.getState();
  const servers = useServerStore.getState();
  switch (entry.kind) {
    case 'server':
      workspace.setActiveWorkspace('server');
      servers.setActiveServer(entry.serverId);
      return;
    case 'channel':
      workspace.setActiveWorkspace('server');
      servers.setActiveServer(entry.serverId);
      servers.setActiveChannel(entry.channelId);
      return;
    case 'conversation':
      workspace.setActiveWorkspace('friends');
      workspace.setSelectedConversationId(entry.conversationId);
  }
}

/** Whether the row names what is on screen now. */
export function useIsCurrentEntry(): (entry: SwitcherEntry) => boolean {
  const workspace = useWorkspaceStore((state) => state.activeWorkspace);
  const conversationId = useWorkspaceStore((state) => state.selectedConversationId);
  const serverId = useServerStore((state) => state.activeServerId);
  const channelId = useServerStore((state) => state.activeChannelId);
  return (entry) => {
    if (entry.kind === 'conversation')
      return workspace === 'friends' && entry.conversationId === conversationId;
    if (workspace !== 'server' || entry.serverId !== serverId) return false;
    return entry.kind === 'server' || entry.channelId === channelId;
  };
}
