// Notifications as the service sends them (REST answers and hub payloads), read into the client's
// form. Malformed entries are dropped; a list or count that cannot be read counts as empty or 0.
import { isJsonArray, isJsonObject } from '../records';
import type {
  NotificationCategory,
  NotificationCountsSnapshot,
  NotificationRecord,
} from '../records';

const CATEGORY_BY_TYPE: Readonly<Record<string, NotificationCategory>> = {
  user_tagged: 'channelTag',
  role_tagged: 'channelTag',
  reply_received: 'reply',
  message_reacted: 'reaction',
  conversation_message_reacted: 'reaction',
  friend_request_received: 'friendRequest',
  friend_request_accepted: 'friendAccepted',
  conversation_message_received: 'conversation',
  conversation_member_added: 'conversation',
  conversation_voice_ping: 'conversationVoicePing',
};

export function notificationCategory(type: string): NotificationCategory {
  return Object.hasOwn(CATEGORY_BY_TYPE, type) ? (CATEGORY_BY_TYPE[type] ?? 'system') : 'system';
}

function nullableText(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

/** One notification in the client's form, or null when it has no id. */
export function readNotification(wire: unknown): NotificationRecord | null {
  if (!isJsonObject(wire) || typeof wire.id !== 'string') return null;
  const rawType = typeof wire.type === 'string' ? wire.type : '';
  const actor = isJsonObject(wire.actor) ? wire.actor : null;
  const body = nullableText(wire.body);
  return {
    id: wire.id,
    type: notificationCategory(rawType),
    rawType,
    friendshipId: nullableText(wire.friendshipId),
    serverId: nullableText(wire.serverId),
    serverName: nullableText(wire.serverName),
    channelId: nullableText(wire.channelId),
    channelName: nullableText(wire.channelName),
    messageId: nullableText(wire.messageId),
    conversationId: nullableText(wire.conversationId),
    conversationName: nullableText(wire.conversationName),
    conversationMessageId: nullableText(wire.conversationMessageId),
    actorId: nullableText(actor?.userId),
    actorDisplayName: nullableText(actor?.displayName),
    actorAvatarUrl: nullableText(actor?.avatarUrl),
    title: nullableText(wire.title),
    body,
    preview: body,
    isRead: wire.isRead === true,
    createdAt: typeof wire.createdAt === 'string' ? wire.createdAt : '',
    readAt: nullableText(wire.readAt),
  };
}

/** A list of notifications, or an object whose `notifications` is that list. */
export function readNotificationList(data: unknown): NotificationRecord[] {
  const list = isJsonArray(data)
    ? data
    : isJsonObject(data) && isJsonArray(data.notifications)
      ? data.notifications
      : [];
  return list.map(readNotification).filter((record) => record !== null);
}

/** `unreadCount` of the answer; anything but a number counts as 0. */
export function readUnreadCount(data: unknown): number {
  const count = isJsonObject(data) ? data.unreadCount : undefined;
  return typeof count === 'number' && Number.isFinite(count) ? count : 0;
}

function positiveCount(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0;
}

function countsFromList(list: unknown[]): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const entry of list) {
    if (!isJsonObject(entry)) continue;
    const { channelId, count } = entry;
    if (typeof channelId === 'string' && channelId !== '' && positiveCount(count))
      counts[channelId] = count;
  }
  return counts;
}

function countsFromMap(map: Record<string, unknown>): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const [channelId, count] of Object.entries(map)) {
    if (channelId !== '' && positiveCount(count)) counts[channelId] = count;
  }
  return counts;
}

/**
 * Channel tag counts: a list of {channelId, count}, an object whose `channelTagCounts` holds such a
 * list or a map, or a map of channel id to count. Entries that are malformed or not above 0 are
 * dropped.
 */
export function readChannelTagCounts(data: unknown): Record<string, number> {
  if (isJsonArray(data)) return countsFromList(data);
  if (!isJsonObject(data)) return {};
  const inner = data.channelTagCounts;
  if (isJsonArray(inner)) return countsFromList(inner);
  if (isJsonObject(inner)) return countsFromMap(inner);
  return countsFromMap(data);
}

/** The two counts a `NotificationCountsUpdated` carries. */
export function readCountsSnapshot(data: unknown): NotificationCountsSnapshot {
  return {
    unreadCount: readUnreadCount(data),
    channelTagCounts: readChannelTagCounts(isJsonObject(data) ? data.channelTagCounts : undefined),
  };
}
