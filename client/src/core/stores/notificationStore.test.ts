import { beforeEach, describe, expect, it } from 'vitest';
import type { NotificationRecord } from '../records';
import { aNotification, ids } from './fixtures.testkit';
import {
  notificationCategory,
  readChannelTagCounts,
  readCountsSnapshot,
  readNotification,
  readNotificationList,
} from '../api/notificationAnswers';
import { useNotificationStore } from './notificationStore';

beforeEach(() => {
  useNotificationStore.getState().reset();
});

const store = () => useNotificationStore.getState();

function hydrate(
  notifications: NotificationRecord[],
  unreadCount: number,
  channelTagCounts: Record<string, number> = {},
) {
  store().applyCenterSnapshot({ notifications, unreadCount, channelTagCounts });
}

describe('notification snapshots', () => {
  it('sorts newest first, drops zero counts and clamps the total', () => {
    hydrate(
      [
        aNotification({ id: 'old', createdAt: '2026-01-01T08:00:00Z' }),
        aNotification({ id: 'new', createdAt: '2026-01-02T08:00:00Z' }),
      ],
      -3,
      { c1: 2, c2: 0, c3: -1 },
    );
    expect(ids(store().notifications)).toEqual(['new', 'old']);
    expect(store().channelTagCounts).toEqual({ c1: 2 });
    expect(store().unreadCount).toBe(0);
    expect(store().hydrated).toBe(true);
  });

  it('replaces the counts and keeps the list', () => {
    hydrate([aNotification({ id: 'n1' })], 1, { c1: 1 });
    store().applyCountsSnapshot({ unreadCount: 5, channelTagCounts: { c2: 3, c1: 0 } });
    expect(store()).toMatchObject({ unreadCount: 5, channelTagCounts: { c2: 3 } });
    expect(ids(store().notifications)).toEqual(['n1']);
  });
});

describe('upserting a notification', () => {
  const cases: [string, boolean | null, boolean, number][] = [
    ['a new unread one', null, false, 3],
    ['a new read one', null, true, 2],
    ['a read one becoming unread', true, false, 3],
    ['an unread one becoming read', false, true, 1],
    ['an unread one staying unread', false, false, 2],
    ['a read one staying read', true, true, 2],
  ];
  it.each(cases)('%s', (_, wasRead, isRead, expectedUnread) => {
    const existing = wasRead === null ? [] : [aNotification({ id: 'n1', isRead: wasRead })];
    hydrate([...existing, aNotification({ id: 'other', createdAt: '2026-01-01T12:00:00Z' })], 2);
    store().upsertNotification(aNotification({ id: 'n1', isRead, title: 'fresh' }));
    expect(store().unreadCount).toBe(expectedUnread);
    expect(store().notifications.filter((record) => record.id === 'n1')).toHaveLength(1);
    expect(store().notifications.find((record) => record.id === 'n1')!.title).toBe('fresh');
  });

  it('keeps the list newest first and never lets the total go below zero', () => {
    hydrate([aNotification({ id: 'n1', createdAt: '2026-01-03T00:00:00Z' })], 0);
    store().upsertNotification(aNotification({ id: 'n2', createdAt: '2026-01-02T00:00:00Z' }));
    store().upsertNotification(aNotification({ id: 'n3', createdAt: '2026-01-04T00:00:00Z' }));
    expect(ids(store().notifications)).toEqual(['n3', 'n1', 'n2']);
    store().applyCountsSnapshot({ unreadCount: 0, channelTagCounts: {} });
    store().upsertNotification(aNotification({ id: 'n3', isRead: true }));
    expect(store().unreadCount).toBe(0);
  });
});

describe('marking notifications read', () => {
  beforeEach(() => {
    hydrate(
      [
        aNotification({ id: 'tag-1', channelId: 'c1' }),
        aNotification({ id: 'tag-2', channelId: 'c1' }),
        aNotification({
          id: 'done',
          channelId: 'c1',
          isRead: true,
          readAt: '2026-01-01T11:00:00Z',
        }),
        aNotification({ id: 'dm-1', type: 'conversation', conversationId: 'dm1' }),
        aNotification({ id: 'other', channelId: 'c2' }),
      ],
      4,
      { c1: 2, c2: 1 },
    );
  });

  const readIds = () =>
    store()
      .notifications.filter((r) => r.isRead)
      .map((r) => r.id);

  it('one: lowers its channel tag count and removes the entry at zero', () => {
    store().markNotificationAsRead('tag-1');
    expect(store()).toMatchObject({ unreadCount: 3, channelTagCounts: { c1: 1, c2: 1 } });
    store().markNotificationAsRead('other');
    expect(store()).toMatchObject({ unreadCount: 2, channelTagCounts: { c1: 1 } });
    expect(readIds()).toEqual(['tag-1', 'done', 'other']);
    expect(store().notifications[0]!.readAt).not.toBeNull();
  });

  it.each(['done', 'missing'])('one that is %s: nothing changes', (id) => {
    const before = store();
    store().markNotificationAsRead(id);
    expect(store()).toBe(before);
  });

  it('a channel: its unread records, its tag count, and the total by the number changed', () => {
    store().markChannelNotificationsAsRead('c1');
    expect(store()).toMatchObject({ unreadCount: 2, channelTagCounts: { c2: 1 } });
    expect(readIds()).toEqual(['tag-1', 'tag-2', 'done']);
    expect(store().notifications.find((r) => r.id === 'done')!.readAt).toBe('2026-01-01T11:00:00Z');
  });

  it('a conversation: its records and the total, tag counts unchanged', () => {
    store().markConversationNotificationsAsRead('dm1');
    expect(store()).toMatchObject({ unreadCount: 3, channelTagCounts: { c1: 2, c2: 1 } });
    expect(readIds()).toEqual(['done', 'dm-1']);
  });

  it('all: every record, no tag counts, total zero', () => {
    store().markAllNotificationsAsRead();
    expect(store()).toMatchObject({ unreadCount: 0, channelTagCounts: {} });
    expect(readIds()).toHaveLength(5);
  });

  it('clamps the total when the service counted fewer than the list holds', () => {
    store().applyCountsSnapshot({ unreadCount: 1, channelTagCounts: { c1: 2 } });
    store().markChannelNotificationsAsRead('c1');
    expect(store().unreadCount).toBe(0);
  });
});

describe('normalising the wire form', () => {
  it.each([
    ['user_tagged', 'channelTag'],
    ['role_tagged', 'channelTag'],
    ['reply_received', 'reply'],
    ['conversation_message_reacted', 'reaction'],
    ['friend_request_received', 'friendRequest'],
    ['friend_request_accepted', 'friendAccepted'],
    ['conversation_member_added', 'conversation'],
    ['conversation_voice_ping', 'conversationVoicePing'],
    ['server_announcement', 'system'],
    ['toString', 'system'],
  ])('type %s is the category %s', (type, category) => {
    expect(notificationCategory(type)).toBe(category);
  });

  it('copies the fields, flattens the actor and takes the body as preview', () => {
    const record = readNotification({
      id: 'n1',
      type: 'reply_received',
      channelId: 'c1',
      actor: { userId: 'u2', displayName: 'Mert', avatarUrl: 'm.png' },
      title: 'Mert replied',
      body: 'sure',
      isRead: false,
      createdAt: '2026-01-01T10:00:00Z',
    });
    expect(record).toEqual(
      aNotification({
        id: 'n1',
        type: 'reply',
        rawType: 'reply_received',
        channelId: 'c1',
        actorId: 'u2',
        actorDisplayName: 'Mert',
        actorAvatarUrl: 'm.png',
        title: 'Mert replied',
        body: 'sure',
        preview: 'sure',
      }),
    );
  });

  it('reads lists in both shapes and drops entries without an id', () => {
    const wire = [{ id: 'n1', type: 'x', isRead: true, createdAt: 't' }, { type: 'x' }, null, 'n'];
    expect(ids(readNotificationList(wire))).toEqual(['n1']);
    expect(ids(readNotificationList({ notifications: wire }))).toEqual(['n1']);
    expect(readNotificationList({ items: wire })).toEqual([]);
    expect(readNotificationList('nothing')).toEqual([]);
  });

  const counts: [string, unknown, Record<string, number>][] = [
    [
      'a list',
      [
        { channelId: 'c1', count: 2 },
        { channelId: 'c2', count: 0 },
      ],
      { c1: 2 },
    ],
    ['a wrapped list', { channelTagCounts: [{ channelId: 'c1', count: 1 }] }, { c1: 1 }],
    ['a wrapped map', { channelTagCounts: { c1: 3, c2: -1 } }, { c1: 3 }],
    ['a bare map', { c1: 4, c2: '5', c3: null }, { c1: 4 }],
    ['malformed entries', [{ channelId: 7, count: 1 }, { count: 2 }, 'c1'], {}],
    ['nothing', null, {}],
  ];
  it.each(counts)('tag counts from %s', (_, answer, expected) => {
    expect(readChannelTagCounts(answer)).toEqual(expected);
  });

  it('reads a counts event, with a non-number total as zero', () => {
    expect(readCountsSnapshot({ unreadCount: '7', channelTagCounts: { c1: 1 } })).toEqual({
      unreadCount: 0,
      channelTagCounts: { c1: 1 },
    });
  });
});
