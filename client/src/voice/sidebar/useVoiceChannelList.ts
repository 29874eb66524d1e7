import type { VoiceParticipant } from '../../core/records';
import { useVoiceStore } from '../../core/stores/voiceStore';

const NOBODY: readonly VoiceParticipant[] = [];

export interface VoiceChannelList {
  entries: readonly VoiceParticipant[];
  /** The user is connected to this channel: the list is the live room's. */
  connected: boolean;
}

/** Who is in a voice channel: the live room for the connected one, the stored list otherwise. */
export function useVoiceChannelList(channelId: string): VoiceChannelList {
  const connected = useVoiceStore(
    (state) => state.activeScope === 'channel' && state.activeChannelId === channelId,
  );
  const entries = useVoiceStore((state) =>
    connected ? state.participants : (state.channelParticipants[channelId] ?? NOBODY),
  );
  return { entries, connected };
}
