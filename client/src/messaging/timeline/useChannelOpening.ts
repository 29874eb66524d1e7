// Opens the channel when the timeline appears, and again when a jump into this channel is queued.
// Clearing the pending target after a jump leaves the context window alone.
import { useEffect, useRef } from 'react';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { openChannel } from './channelOpening';

export function useChannelOpening(channelId: string): void {
  const jumpKey = useChannelMessageStore((state) => {
    const target = state.pendingJumpTarget;
    return target?.channelId === channelId
      ? `${target.serverId ?? ''}/${target.messageId}/${target.source}`
      : null;
  });
  const openedChannel = useRef<string | null>(null);

  useEffect(() => {
    const channelChanged = openedChannel.current !== channelId;
    if (!channelChanged && jumpKey === null) return;
    openedChannel.current = channelId;
    void openChannel(channelId, channelChanged);
  }, [channelId, jumpKey]);
}
