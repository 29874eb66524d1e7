// Everything the client holds about one server, loaded together and applied only when every part
// arrived, so a server is never shown half old and half new.
import { serverApi } from '../api/serverApi';
import type { Channel } from '../records';
import { correctActiveChannels } from './activeChannelCorrection';
import { useChannelReadStateStore } from './channelReadStateStore';
import { useServerStore } from './serverStore';
import { voiceParticipantsByChannel } from './voiceParticipants';
import { useVoiceStore } from './voiceStore';

/** Loads and applies the server's data; answers its channel list. Throws (changing nothing) when any
 * part fails. */
export async function loadServerBundle(serverId: string): Promise<Channel[]> {
  const [server, categories, channels, members, directory, readStates, roles, commands, voice] =
    await Promise.all([
      serverApi.getServer(serverId),
      serverApi.getChannelCategories(serverId),
      serverApi.getChannels(serverId),
      serverApi.getMembers(serverId),
      serverApi.getMemberDirectoryPage(serverId),
      serverApi.getChannelReadStates(serverId),
      serverApi.getRoles(serverId),
      serverApi.getCommands(serverId),
      serverApi.getVoiceState(serverId),
    ]);

  const store = useServerStore.getState();
  store.updateServer(server);
  store.setCategories(serverId, categories);
  store.setChannels(serverId, channels);
  store.setMembers(serverId, members);
  store.setMemberDirectoryPage(serverId, directory);
  store.setRoles(serverId, roles);
  store.setCommands(serverId, commands);

  const idsOf = (type: Channel['type']) =>
    channels.filter((channel) => channel.type === type).map((channel) => channel.id);
  useChannelReadStateStore.getState().setServerSnapshots(idsOf('text'), readStates);
  useVoiceStore
    .getState()
    .setChannelParticipantsSnapshot(idsOf('voice'), voiceParticipantsByChannel(voice));
  return channels;
}

/** Loads the server again after a change to its structure; the active channels follow the new list.
 * Failures are left to the caller (hub events ignore them). */
export async function refreshServerStructure(serverId: string): Promise<void> {
  const channels = await loadServerBundle(serverId);
  correctActiveChannels(serverId, channels);
}
