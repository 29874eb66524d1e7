// The notification centre: the list, the counts, and read marks.
import type { NotificationCenterSnapshot } from '../records';
import { call, callForNothing } from './http';
import { readChannelTagCounts, readNotificationList, readUnreadCount } from './notificationAnswers';

/** Exactly one of these: some notifications, a channel's, a conversation's, or all. */
export type MarkReadRequest =
  | { notificationIds: string[] }
  | { channelId: string }
  | { conversationId: string }
  | { markAll: true };

async function getNotifications() {
  return readNotificationList(await call<unknown>('GET', '/notifications'));
}

async function getUnreadCount() {
  return readUnreadCount(await call<unknown>('GET', '/notifications/unread-count'));
}

async function getChannelTagCounts() {
  return readChannelTagCounts(await call<unknown>('GET', '/notifications/channel-tag-counts'));
}

function markRead(body: MarkReadRequest) {
  return callForNothing('POST', '/notifications/read', { body });
}

export const notificationApi = {
  getNotifications,
  getUnreadCount,
  getChannelTagCounts,

  /** The three reads at once. */
  getCenter: async (): Promise<NotificationCenterSnapshot> => {
    const [notifications, unreadCount, channelTagCounts] = await Promise.all([
      getNotifications(),
      getUnreadCount(),
      getChannelTagCounts(),
    ]);
    return { notifications, channelTagCounts, unreadCount };
  },

  markRead,
  markAsRead: (notificationId: string) => markRead({ notificationIds: [notificationId] }),
  markChannelAsRead: (channelId: string) => markRead({ channelId }),
  markConversationAsRead: (conversationId: string) => markRead({ conversationId }),
  markAllAsRead: () => markRead({ markAll: true }),
};
