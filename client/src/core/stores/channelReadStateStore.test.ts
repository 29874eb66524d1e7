import { beforeEach, describe, expect, it } from 'vitest';
import type { ChannelReadState } from '../records';
import { useChannelReadStateStore } from './channelReadStateStore';

beforeEach(() => {
  useChannelReadStateStore.getState().reset();
});

const store = () => useChannelReadStateStore.getState();

function readState(channelId: string, fields: Partial<ChannelReadState> = {}): ChannelReadState {
  return {
    channelId,
    unreadCount: 0,
    firstUnreadAt: null,
    firstUnreadMessageId: null,
    lastReadAt: null,
    lastReadMessageId: null,
    ...fields,
  };
}

const markersOf = (channelId: string) => ({
  firstUnreadAt: store().firstUnreadAt[channelId],
  firstUnreadMessageId: store().firstUnreadMessageId[channelId],
  lastReadAt: store().lastReadAt[channelId],
  lastReadMessageId: store().lastReadMessageId[channelId],
});

describe('read-state snapshots', () => {
  it('applies records, clears channels without one and leaves unlisted channels alone', () => {
    store().incrementFromMessage('c2', 'm5', '2026-01-01T10:00:00Z');
    store().incrementFromMessage('other-server', 'm9', '2026-01-01T10:00:00Z');
    store().setServerSnapshots(
      ['c1', 'c2'],
      [
        readState('c1', {
          unreadCount: 3,
          firstUnreadAt: '2026-01-01T09:00:00Z',
          firstUnreadMessageId: 'm1',
          lastReadMessageId: 'm0',
          lastReadAt: '',
        }),
      ],
    );

    expect(store().counts).toEqual({ c1: 3, c2: 0, 'other-server': 1 });
    expect(markersOf('c1')).toEqual({
      firstUnreadAt: '2026-01-01T09:00:00Z',
      firstUnreadMessageId: 'm1',
      lastReadAt: undefined,
      lastReadMessageId: 'm0',
    });
    expect(markersOf('c2')).toEqual({
      firstUnreadAt: undefined,
      firstUnreadMessageId: undefined,
      lastReadAt: undefined,
      lastReadMessageId: undefined,
    });
    expect(store().firstUnreadMessageId['other-server']).toBe('m9');
  });

  it('takes the service markers of one record and never a negative count', () => {
    store().incrementFromMessage('c1', 'm1', 't1');
    store().applySnapshot(readState('c1', { unreadCount: -2, lastReadMessageId: 'm7' }));
    expect(store().counts.c1).toBe(0);
    expect(markersOf('c1')).toMatchObject({
      firstUnreadMessageId: undefined,
      lastReadMessageId: 'm7',
    });
  });
});

describe('counting unread messages', () => {
  it('sets the first-unread markers once and keeps them when the count is cleared', () => {
    store().incrementFromMessage('c1', 'm1', 't1');
    store().incrementFromMessage('c1', 'm2', 't2');
    expect(store().counts.c1).toBe(2);
    expect(markersOf('c1')).toMatchObject({ firstUnreadAt: 't1', firstUnreadMessageId: 'm1' });

    store().clearCount('c1');
    expect(store().counts.c1).toBe(0);
    expect(markersOf('c1')).toMatchObject({ firstUnreadAt: 't1', firstUnreadMessageId: 'm1' });
  });

  it('changes the viewport only when it differs', () => {
    store().setViewportState('c1', true);
    const before = store();
    store().setViewportState('c1', true);
    expect(store()).toBe(before);
    store().setViewportState(null, false);
    expect(store()).toMatchObject({ viewportChannelId: null, viewportAtBottom: false });
  });
});
