// Where the voice session is, in terms of the loaded servers and their members.
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import { useVoiceStore } from '../../core/stores/voiceStore';

/** The server whose loaded channel list holds the channel. */
export function serverOfChannel(channelId: string): string | null {
  const { channels } = useServerStore.getState();
  for (const [serverId, list] of Object.entries(channels))
    if (list.some((channel) => channel.id === channelId)) return serverId;
  return null;
}

/** The server that owns the voice channel the user is in; null in a call or out of voice. */
export function activeVoiceServerId(): string | null {
  const { activeScope, activeChannelId } = useVoiceStore.getState();
  return activeScope === 'channel' && activeChannelId !== null
    ? serverOfChannel(activeChannelId)
    : null;
}

/** A moderator muted the user in the server that owns the voice channel they are in. */
export function isServerMuted(): boolean {
  const serverId = activeVoiceServerId();
  const userId = useAuthStore.getState().user?.id;
  if (serverId === null || !userId) return false;
  const members = useServerStore.getState().members[serverId] ?? [];
  return members.some((member) => member.userId === userId && member.isMuted);
}
