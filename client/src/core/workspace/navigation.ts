// Which server, channel or conversation is on screen. Every view that moves the user around goes
// through these operations so the stores, the hub groups and the read marks stay in step.
import { contactOf, sharedServersOf } from '../../messaging/friends/contacts';
import type { ContactPerson } from '../../messaging/friends/contacts';
import { notificationApi } from '../api/notificationApi';
import type { Channel } from '../records';
import { joinServer } from '../realtime/hub';
import { realtimeHooks } from '../realtime/voiceHooks';
import { correctActiveChannels } from '../stores/activeChannelCorrection';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { orderConversationSummaries } from '../stores/conversationOrder';
import { useConversationStore } from '../stores/conversationStore';
import { useFriendsStore } from '../stores/friendsStore';
import { useNotificationStore } from '../stores/notificationStore';
import { loadServerBundle } from '../stores/serverBundleLoad';
import { firstTextChannelId, useServerStore } from '../stores/serverStore';
import { useVoiceStore } from '../stores/voiceStore';
import { useWorkspaceStore } from '../stores/workspaceStore';

function clearScreenShareView(): void {
  useVoiceStore.getState().setActiveScreenShareUserId(null);
}

/**
 * Shows the server and loads everything about it. The server is selected before its data arrives so
 * the dock answers at once; the active channels are corrected against the loaded list afterwards.
 * Throws when the load fails (the selection stays).
 */
export async function openServer(serverId: string): Promise<void> {
  clearScreenShareView();
  useWorkspaceStore.getState().setActiveWorkspace('server');
  useServerStore.getState().setActiveServer(serverId);
  joinServer(serverId).catch((error: unknown) => {
    console.warn('[signalr] joining the server group failed', error);
  });
  const channels = await loadServerBundle(serverId);
  correctActiveChannels(serverId, channels);
}

/** A voice channel is joined; a text channel is read: its unread count and notifications go. */
export async function selectChannel(channel: Channel): Promise<void> {
  clearScreenShareView();
  const servers = useServerStore.getState();
  if (channel.type === 'voice') {
    servers.setActiveChannel(channel.id);
    await realtimeHooks.joinVoiceChannel(channel.id);
    return;
  }
  useChannelReadStateStore.getState().clearCount(channel.id);
  useNotificationStore.getState().markChannelNotificationsAsRead(channel.id);
  servers.setActiveTextChannel(channel.id);
  servers.setActiveChannel(channel.id);
  try {
    await notificationApi.markRead({ channelId: channel.id });
  } catch (error) {
    console.warn('[notifications] marking the channel read failed', error);
  }
}

/** Back from a voice room to the text channel the user came from, then out of the room. */
export async function leaveVoiceFromCentre(): Promise<void> {
  const servers = useServerStore.getState();
  const channels = servers.activeServerId ? servers.channels[servers.activeServerId] : undefined;
  const previousText = channels?.find(
    (channel) => channel.id === servers.activeTextChannelId && channel.type === 'text',
  );
  servers.setActiveChannel(previousText?.id ?? firstTextChannelId(channels));
  await realtimeHooks.leaveVoiceChannel();
}

/** The friends space; the newest conversation is opened when nothing is selected there yet. */
export function selectHome(): void {
  clearScreenShareView();
  const workspace = useWorkspaceStore.getState();
  workspace.setActiveWorkspace('friends');
  if (workspace.selectedConversationId !== null || workspace.selectedDirectContact !== null) return;
  const [newest] = orderConversationSummaries(
    Object.values(useConversationStore.getState().summaries),
  );
  if (newest) workspace.setSelectedConversationId(newest.id);
}

/** The loaded direct conversation with that person, when there is one. */
export function knownDirectConversationId(userId: string): string | null {
  const summaries = Object.values(useConversationStore.getState().summaries);
  const direct = summaries.find(
    (summary) =>
      summary.type === 'direct' && summary.members.some((member) => member.userId === userId),
  );
  return direct?.id ?? null;
}

/**
 * The direct line with a person, from anywhere (member list, popouts, friends, search): their
 * conversation when one is known, otherwise the person as a draft that the first message turns into
 * a conversation.
 */
export function openDirectMessage(person: ContactPerson): void {
  clearScreenShareView();
  const workspace = useWorkspaceStore.getState();
  workspace.setActiveWorkspace('friends');
  const friend = useFriendsStore.getState().friends.find((entry) => entry.userId === person.userId);
  const { servers, members } = useServerStore.getState();
  const contact = contactOf(person, friend, sharedServersOf(person.userId, servers, members));
  const conversationId = contact.directConversationId ?? knownDirectConversationId(person.userId);
  if (conversationId !== null) workspace.setSelectedConversationId(conversationId);
  else workspace.setSelectedDirectContact(contact);
}
