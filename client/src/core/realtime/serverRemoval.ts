// A server the user no longer belongs to (deleted, left elsewhere, banned): leave its voice room and
// groups, then forget it. The local removal happens even when a leave fails.
import { useServerStore } from '../stores/serverStore';
import { useVoiceStore } from '../stores/voiceStore';
import { leaveChannel, leaveServer } from './hub';
import { realtimeHooks } from './voiceHooks';

async function attempt(step: () => Promise<void>, what: string): Promise<void> {
  try {
    await step();
  } catch (error) {
    console.warn(`[signalr] ${what} failed during server removal`, error);
  }
}

export async function removeServerLocally(serverId: string): Promise<void> {
  const servers = useServerStore.getState();
  const channelIds = new Set((servers.channels[serverId] ?? []).map((channel) => channel.id));
  const voice = useVoiceStore.getState();
  if (
    voice.activeScope === 'channel' &&
    voice.activeChannelId !== null &&
    channelIds.has(voice.activeChannelId)
  )
    await attempt(realtimeHooks.leaveVoiceChannel, 'leaving voice');
  const activeChannelId = useServerStore.getState().activeChannelId;
  if (activeChannelId !== null && channelIds.has(activeChannelId))
    await attempt(() => leaveChannel(activeChannelId), 'leaving the channel');
  await attempt(() => leaveServer(serverId), 'leaving the server group');
  useServerStore.getState().removeServer(serverId);
}
