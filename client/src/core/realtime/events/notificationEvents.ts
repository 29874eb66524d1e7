// New notifications and the counts the service recomputed.
import { apiUrl } from '../../api/config';
import { readCountsSnapshot, readNotification } from '../../api/notificationAnswers';
import type { NotificationRecord } from '../../records';
import { authorizedFetch } from '../../session/authorizedFetch';
import { reloadFriendsOverview } from '../../stores/backgroundReloads';
import { useConversationStore } from '../../stores/conversationStore';
import { useNotificationStore } from '../../stores/notificationStore';
import { useServerStore } from '../../stores/serverStore';
import { realtimeHooks } from '../voiceHooks';
import { signedInUserId } from './payload';
import type { HubEventHandler } from './payload';

const READ_MARK_TOKEN_MARGIN_SECONDS = 30;

/** Tells the service the user has already seen it; a failure only leaves it unread there. */
async function sendReadMark(notificationId: string): Promise<void> {
  try {
    await authorizedFetch(
      apiUrl('/notifications/read'),
      {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ notificationIds: [notificationId] }),
      },
      { minValiditySeconds: READ_MARK_TOKEN_MARGIN_SECONDS },
    );
  } catch (error) {
    console.warn('[notifications] read mark failed', error);
  }
}

function concernsFriends(record: NotificationRecord): boolean {
  return (
    record.type === 'friendRequest' ||
    record.type === 'friendAccepted' ||
    record.friendshipId !== null
  );
}

const notificationCreated: HubEventHandler = async (payload) => {
  const record = readNotification(payload);
  if (!record) return;
  const userId = signedInUserId();
  if (userId !== null && record.actorId === userId) return;
  const notifications = useNotificationStore.getState();

  const activeChannelId = useServerStore.getState().activeChannelId;
  if (!record.isRead && activeChannelId !== null && record.channelId === activeChannelId) {
    notifications.markNotificationAsRead(record.id);
    await sendReadMark(record.id);
    return;
  }
  const activeConversationId = useConversationStore.getState().activeConversationId;
  if (
    !record.isRead &&
    activeConversationId !== null &&
    record.conversationId === activeConversationId
  ) {
    notifications.markConversationNotificationsAsRead(activeConversationId);
    await sendReadMark(record.id);
    return;
  }

  notifications.upsertNotification(record);
  if (concernsFriends(record)) void reloadFriendsOverview();
  realtimeHooks.offerDesktopNotification(record);
};

const notificationCountsUpdated: HubEventHandler = (payload) => {
  useNotificationStore.getState().applyCountsSnapshot(readCountsSnapshot(payload));
};

export const notificationEvents = {
  NotificationCreated: notificationCreated,
  NotificationCountsUpdated: notificationCountsUpdated,
};
