// Where the voice session is, in terms of the loaded servers and their members.
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import type { ServerState } from '../../core/stores/serverStore';
import { useVoiceStore } from '../../core/stores/voiceStore';

type LoadedServers = Pick<ServerState, 'channels' | 'members'>;

function ownerOf(servers: LoadedServers, channelId: string): string | null {
  for (const [serverId, list] of Object.entries(servers.channels))
    if (list.some((channel) => channel.id === channelId)) return serverId;
  return null;
}

/** The server whose loaded channel list holds the channel. */
export function serverOfChannel(channelId: string): string | null {
  return ownerOf(useServerStore.getState(), channelId);
}

/** The server that owns the voice channel the user is in; null in a call or out of voice. */
export function activeVoiceServerId(): string | null {
  const { activeScope, activeChannelId } = useVoiceStore.getState();
  return activeScope === 'channel' && activeChannelId !== null
    ? serverOfChannel(activeChannelId)
    : null;
}

/** A moderator muted the user in the server that owns this voice channel. */
export function serverMutedIn(
  servers: LoadedServers,
  channelId: string | null,
  userId: string | undefined,
): boolean {
  const serverId = channelId === null ? null : ownerOf(servers, channelId);
  if (serverId === null || !userId) return false;
  return (servers.members[serverId] ?? []).some(
    (member) => member.userId === userId && member.isMuted,
  );
}

function voiceChannelId(): string | null {
  const { activeScope, activeChannelId } = useVoiceStore.getState();
  return activeScope === 'channel' ? activeChannelId : null;
}

/** The user is server-muted where they talk now (never in a conversation call). */
export function isServerMuted(): boolean {
  return serverMutedIn(
    useServerStore.getState(),
    voiceChannelId(),
    useAuthStore.getState().user?.id,
  );
}

/** `isServerMuted` for views. */
export function useIsServerMuted(): boolean {
  const channelId = useVoiceStore((state) =>
    state.activeScope === 'channel' ? state.activeChannelId : null,
  );
  const userId = useAuthStore((state) => state.user?.id);
  return useServerStore((state) => serverMutedIn(state, channelId, userId));
}
