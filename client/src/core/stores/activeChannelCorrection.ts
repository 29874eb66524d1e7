// After a server's channels are loaded again, the active channels must still exist in it.
import type { Channel } from '../records';
import { firstTextChannelId, useServerStore } from './serverStore';

/**
 * Keeps the active text channel only when it is a text channel of `channels` and the active channel
 * only when it is in `channels`, replacing either by the first text channel (or none). An unset
 * active channel is replaced too: a server opened before its channels were loaded would otherwise
 * show its first text channel without it counting as the channel on screen (its notifications and
 * unread marks would pile up while the user reads it). Loads of a server that is not the active one
 * change nothing.
 */
export function correctActiveChannels(serverId: string, channels: readonly Channel[]): void {
  const store = useServerStore.getState();
  if (store.activeServerId !== serverId) return;
  const firstText = firstTextChannelId(channels);
  const { activeChannelId, activeTextChannelId } = store;

  const textStillThere = channels.some(
    (channel) => channel.id === activeTextChannelId && channel.type === 'text',
  );
  if (!textStillThere) store.setActiveTextChannel(firstText);

  const activeStillThere = channels.some((channel) => channel.id === activeChannelId);
  if (!activeStillThere) store.setActiveChannel(firstText);
}
