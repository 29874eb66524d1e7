// The hub sends a channel's live events only to those who joined its group: joined while shown.
import { useEffect } from 'react';
import { joinChannel, leaveChannel } from '../../core/realtime';

export function useChannelGroup(channelId: string): void {
  useEffect(() => {
    joinChannel(channelId).catch((error: unknown) => {
      console.warn('[signalr] joining the channel group failed', error);
    });
    return () => {
      leaveChannel(channelId).catch((error: unknown) => {
        console.warn('[signalr] leaving the channel group failed', error);
      });
    };
  }, [channelId]);
}
