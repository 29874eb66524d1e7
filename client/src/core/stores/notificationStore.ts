// The notification centre: the user's notifications (newest first), unread mentions per channel and
// the unread total. Read marks are applied here first and never rolled back.
import { create } from 'zustand';
import type {
  NotificationCenterSnapshot,
  NotificationCountsSnapshot,
  NotificationRecord,
} from '../records';
import { withKey, withoutKey } from './keyedMaps';
import type { KeyedMap } from './keyedMaps';

export interface NotificationState {
  notifications: NotificationRecord[];
  /** Channel id to a positive count of unread mentions; zero entries are removed. */
  channelTagCounts: KeyedMap<number>;
  unreadCount: number;
  hydrated: boolean;

  applyCenterSnapshot: (snapshot: NotificationCenterSnapshot) => void;
  applyCountsSnapshot: (snapshot: NotificationCountsSnapshot) => void;
  upsertNotification: (record: NotificationRecord) => void;
  markNotificationAsRead: (notificationId: string) => void;
  markChannelNotificationsAsRead: (channelId: string) => void;
  markConversationNotificationsAsRead: (conversationId: string) => void;
  markAllNotificationsAsRead: () => void;
  reset: () => void;
}

type NotificationData = Pick<
  NotificationState,
  'notifications' | 'channelTagCounts' | 'unreadCount' | 'hydrated'
>;

const initialState = (): NotificationData => ({
  notifications: [],
  channelTagCounts: {},
  unreadCount: 0,
  hydrated: false,
});

function createdTime(record: NotificationRecord): number {
  const time = Date.parse(record.createdAt);
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/** Newest first; equal or unreadable times keep their order. */
function newestFirst(records: NotificationRecord[]): NotificationRecord[] {
  return [...records].sort((a, b) => {
    const difference = createdTime(b) - createdTime(a);
    return Number.isNaN(difference) ? 0 : difference;
  });
}

function clampCount(value: number): number {
  return Number.isFinite(value) ? Math.max(0, value) : 0;
}

function positiveCounts(counts: KeyedMap<number>): KeyedMap<number> {
  return Object.fromEntries(
    Object.entries(counts).filter(([, count]) => Number.isFinite(count) && count > 0),
  );
}

function asRead(record: NotificationRecord, now: string): NotificationRecord {
  return { ...record, isRead: true, readAt: record.readAt ?? now };
}

export const useNotificationStore = create<NotificationState>()((set, get) => {
  /** Marks every unread record the test selects as read and lowers the total by their number. */
  const markMatching = (
    matches: (record: NotificationRecord) => boolean,
    extra: Partial<NotificationData> = {},
  ) => {
    const state = get();
    const now = new Date().toISOString();
    let changed = 0;
    const notifications = state.notifications.map((record) => {
      if (record.isRead || !matches(record)) return record;
      changed += 1;
      return asRead(record, now);
    });
    set({
      ...(changed > 0 ? { notifications } : {}),
      unreadCount: clampCount(state.unreadCount - changed),
      ...extra,
    });
  };

  return {
    ...initialState(),

    applyCenterSnapshot: (snapshot) => {
      set({
        notifications: newestFirst(snapshot.notifications),
        channelTagCounts: positiveCounts(snapshot.channelTagCounts),
        unreadCount: clampCount(snapshot.unreadCount),
        hydrated: true,
      });
    },

    applyCountsSnapshot: (snapshot) => {
      set({
        channelTagCounts: positiveCounts(snapshot.channelTagCounts),
        unreadCount: clampCount(snapshot.unreadCount),
      });
    },

    upsertNotification: (record) => {
      const state = get();
      const previous = state.notifications.find((entry) => entry.id === record.id);
      const wasUnread = previous !== undefined && !previous.isRead;
      const isUnread = !record.isRead;
      const delta = isUnread === wasUnread ? 0 : isUnread ? 1 : -1;
      const notifications = previous
        ? state.notifications.map((entry) => (entry.id === record.id ? record : entry))
        : [record, ...state.notifications];
      set({
        notifications: newestFirst(notifications),
        unreadCount: clampCount(state.unreadCount + delta),
      });
    },

    markNotificationAsRead: (notificationId) => {
      const state = get();
      const target = state.notifications.find(
        (record) => record.id === notificationId && !record.isRead,
      );
      if (!target) return;
      const channelId = target.channelId;
      let channelTagCounts = state.channelTagCounts;
      if (channelId !== null && channelId in channelTagCounts) {
        const remaining = (channelTagCounts[channelId] ?? 0) - 1;
        channelTagCounts =
          remaining > 0
            ? withKey(channelTagCounts, channelId, remaining)
            : withoutKey(channelTagCounts, channelId);
      }
      markMatching((record) => record.id === notificationId, { channelTagCounts });
    },

    markChannelNotificationsAsRead: (channelId) => {
      markMatching((record) => record.channelId === channelId, {
        channelTagCounts: withoutKey(get().channelTagCounts, channelId),
      });
    },

    markConversationNotificationsAsRead: (conversationId) => {
      markMatching((record) => record.conversationId === conversationId);
    },

    markAllNotificationsAsRead: () => {
      markMatching(() => true, { channelTagCounts: {}, unreadCount: 0 });
    },

    reset: () => {
      set(initialState());
    },
  };
});
