import { describe, expect, it } from 'vitest';
import {
  readChannelTagCounts,
  readCountsSnapshot,
  readNotification,
  readNotificationList,
  readUnreadCount,
} from './notificationAnswers';

const wire = {
  id: 'n1',
  type: 'reply_received',
  serverId: 's1',
  serverName: 'Lounge',
  channelId: 'c1',
  channelName: 'general',
  messageId: 'm1',
  actor: { userId: 'u2', displayName: 'Ada', avatarUrl: null },
  title: null,
  body: 'see you there',
  isRead: false,
  createdAt: '2025-01-02T03:04:05Z',
};

describe('readNotification', () => {
  it('copies the wire form into the client form', () => {
    expect(readNotification(wire)).toEqual({
      id: 'n1',
      type: 'reply',
      rawType: 'reply_received',
      friendshipId: null,
      serverId: 's1',
      serverName: 'Lounge',
      channelId: 'c1',
      channelName: 'general',
      messageId: 'm1',
      conversationId: null,
      conversationName: null,
      conversationMessageId: null,
      actorId: 'u2',
      actorDisplayName: 'Ada',
      actorAvatarUrl: null,
      title: null,
      body: 'see you there',
      preview: 'see you there',
      isRead: false,
      createdAt: '2025-01-02T03:04:05Z',
      readAt: null,
    });
  });

  it.each([
    ['user_tagged', 'channelTag'],
    ['role_tagged', 'channelTag'],
    ['reply_received', 'reply'],
    ['message_reacted', 'reaction'],
    ['conversation_message_reacted', 'reaction'],
    ['friend_request_received', 'friendRequest'],
    ['friend_request_accepted', 'friendAccepted'],
    ['conversation_message_received', 'conversation'],
    ['conversation_member_added', 'conversation'],
    ['conversation_voice_ping', 'conversationVoicePing'],
    ['server_announcement', 'system'],
    ['toString', 'system'],
  ])('reads the type %s as %s', (type, category) => {
    expect(readNotification({ ...wire, type })?.type).toBe(category);
  });

  it('drops an entry without an id', () => {
    expect(readNotification({ ...wire, id: 7 })).toBeNull();
  });
});

describe('the list and count answers', () => {
  it.each([
    ['a list', [wire, { bad: true }], ['n1']],
    ['an object with notifications', { notifications: [wire] }, ['n1']],
    ['anything else', { items: [wire] }, []],
    ['nothing', null, []],
  ])('reads %s', (_case, data, ids) => {
    expect(readNotificationList(data).map((record) => record.id)).toEqual(ids);
  });

  it.each([
    [{ unreadCount: 4 }, 4],
    [{ unreadCount: '4' }, 0],
    [null, 0],
  ])('reads the unread count of %j as %d', (data, count) => {
    expect(readUnreadCount(data)).toBe(count);
  });

  it.each([
    [
      'a list of entries',
      [
        { channelId: 'c1', count: 2 },
        { channelId: 'c2', count: 0 },
        { channelId: 3, count: 1 },
        { channelId: 'c4', count: '1' },
      ],
      { c1: 2 },
    ],
    ['an object holding a list', { channelTagCounts: [{ channelId: 'c1', count: 1 }] }, { c1: 1 }],
    ['an object holding a map', { channelTagCounts: { c1: 3, c2: -1 } }, { c1: 3 }],
    ['a map', { c1: 5, c2: null }, { c1: 5 }],
    ['nothing', undefined, {}],
  ])('reads tag counts from %s', (_case, data, counts) => {
    expect(readChannelTagCounts(data)).toEqual(counts);
  });

  it('reads the counts a hub event carries', () => {
    expect(readCountsSnapshot({ unreadCount: 2, channelTagCounts: { c1: 2 } })).toEqual({
      unreadCount: 2,
      channelTagCounts: { c1: 2 },
    });
  });
});
