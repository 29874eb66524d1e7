// The notification wire form and the count answers, read leniently: the API and the hub send the
// same data in a few shapes, and a malformed entry is dropped instead of breaking the whole list.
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

function asObject(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

/** The client form of one notification, or null when it has no id to be known by. */
export function normalizeNotification(wire: unknown): NotificationRecord | null {
  const raw = asObject(wire);
  if (!raw || typeof raw.id !== 'string' || raw.id === '') return null;
  const rawType = typeof raw.type === 'string' ? raw.type : '';
  const actor = asObject(raw.actor);
  const body = textOrNull(raw.body);
  return {
    id: raw.id,
    type: notificationCategory(rawType),
    rawType,
    friendshipId: textOrNull(raw.friendshipId),
    serverId: textOrNull(raw.serverId),
    serverName: textOrNull(raw.serverName),
    channelId: textOrNull(raw.channelId),
    channelName: textOrNull(raw.channelName),
    messageId: textOrNull(raw.messageId),
    conversationId: textOrNull(raw.conversationId),
    conversationName: textOrNull(raw.conversationName),
    conversationMessageId: textOrNull(raw.conversationMessageId),
    actorId: textOrNull(actor?.userId),
    actorDisplayName: textOrNull(actor?.displayName),
    actorAvatarUrl: textOrNull(actor?.avatarUrl),
    title: textOrNull(raw.title),
    body,
    preview: body,
    isRead: raw.isRead === true,
    createdAt: typeof raw.createdAt === 'string' ? raw.createdAt : '',
    readAt: textOrNull(raw.readAt),
  };
}

/** A list of notifications, or an object whose `notifications` is one; anything else is empty. */
export function normalizeNotificationList(answer: unknown): NotificationRecord[] {
  const list = Array.isArray(answer) ? answer : asObject(answer)?.notifications;
  if (!Array.isArray(list)) return [];
  return list
    .map(normalizeNotification)
    .filter((record): record is NotificationRecord => record !== null);
}

function positiveCount(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null;
}

/** An unread count that is not a number reads as 0; a negative one is clamped. */
export function normalizeUnreadCount(value: unknown): number {
  return positiveCount(value) ?? 0;
}

function countsFromList(list: unknown[]): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const item of list) {
    const entry = asObject(item);
    const count = positiveCount(entry?.count);
    if (entry && typeof entry.channelId === 'string' && entry.channelId !== '' && count !== null)
      counts[entry.channelId] = count;
  }
  return counts;
}

function countsFromMap(map: Record<string, unknown>): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const [channelId, value] of Object.entries(map)) {
    const count = positiveCount(value);
    if (channelId !== '' && count !== null) counts[channelId] = count;
  }
  return counts;
}

/**
 * Channel tag counts from any of the shapes the service uses: a list of {channelId, count}, an object
 * whose `channelTagCounts` holds such a list or a map, or a map of channel id to count. Entries that
 * are malformed or not above 0 are dropped.
 */
export function normalizeChannelTagCounts(answer: unknown): Record<string, number> {
  if (Array.isArray(answer)) return countsFromList(answer);
  const object = asObject(answer);
  if (!object) return {};
  const inner = object.channelTagCounts;
  if (Array.isArray(inner)) return countsFromList(inner);
  const innerMap = asObject(inner);
  if (innerMap) return countsFromMap(innerMap);
  return countsFromMap(object);
}

/** The counts of a `NotificationCountsUpdated` event. */
export function normalizeCountsSnapshot(payload: unknown): NotificationCountsSnapshot {
  const object = asObject(payload);
  return {
    unreadCount: normalizeUnreadCount(object?.unreadCount),
    channelTagCounts: normalizeChannelTagCounts(object?.channelTagCounts),
  };
}
