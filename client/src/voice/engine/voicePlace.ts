// Where the voice session is, in terms of the loaded servers and their members.
import type { VoiceScope } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import type { ServerState } from '../../core/stores/serverStore';
import { useVoiceStore } from '../../core/stores/voiceStore';

/** A voice room: a voice channel, or a conversation's call. */
export interface VoiceRoomRef {
  scope: VoiceScope;
  roomId: string;
}

/** A stored value as a room, without any other fields it has; null when it does not fit. */
export function readVoiceRoomRef(value: unknown): VoiceRoomRef | null {
  if (typeof value !== 'object' || value === null) return null;
  const { scope, roomId } = value as Record<string, unknown>;
  if (scope !== 'channel' && scope !== 'conversation') return null;
  return typeof roomId === 'string' && roomId !== '' ? { scope, roomId } : null;
}

/** The room the user is in; null out of voice. */
export function activeVoiceRoom(): VoiceRoomRef | null {
  const { activeScope, activeChannelId, activeConversationId } = useVoiceStore.getState();
  const roomId = activeScope === 'channel' ? activeChannelId : activeConversationId;
  return activeScope && roomId ? { scope: activeScope, roomId } : null;
}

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

function voiceChannelId(): string | null {
  const { activeScope, activeChannelId } = useVoiceStore.getState();
  return activeScope === 'channel' ? activeChannelId : null;
}

/** The server that owns the voice channel the user is in; null in a call or out of voice. */
export function activeVoiceServerId(): string | null {
  const channelId = voiceChannelId();
  return channelId === null ? null : serverOfChannel(channelId);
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
