// Per text channel: how many messages are unread, where the unread part begins and what was read last;
// and which channel's timeline is on screen, scrolled to its bottom or not.
import { create } from 'zustand';
import type { ChannelReadState } from '../records';
import { withKey, withoutKey } from './keyedMaps';
import type { KeyedMap } from './keyedMaps';

export interface ChannelReadStateState {
  counts: KeyedMap<number>;
  firstUnreadAt: KeyedMap<string>;
  firstUnreadMessageId: KeyedMap<string>;
  lastReadAt: KeyedMap<string>;
  lastReadMessageId: KeyedMap<string>;
  viewportChannelId: string | null;
  viewportAtBottom: boolean;

  /** Applies each listed channel's record; a channel without one reads as fully read, no markers. */
  setServerSnapshots: (textChannelIds: string[], readStates: ChannelReadState[]) => void;
  applySnapshot: (readState: ChannelReadState) => void;
  incrementFromMessage: (channelId: string, messageId: string, createdAt: string) => void;
  /** The count only: the markers stay so the "New" divider can still be drawn. */
  clearCount: (channelId: string) => void;
  setViewportState: (channelId: string | null, atBottom: boolean) => void;
  reset: () => void;
}

type ReadStateData = Pick<
  ChannelReadStateState,
  | 'counts'
  | 'firstUnreadAt'
  | 'firstUnreadMessageId'
  | 'lastReadAt'
  | 'lastReadMessageId'
  | 'viewportChannelId'
  | 'viewportAtBottom'
>;

type CountAndMarkers = Pick<
  ReadStateData,
  'counts' | 'firstUnreadAt' | 'firstUnreadMessageId' | 'lastReadAt' | 'lastReadMessageId'
>;

const MARKERS = [
  'firstUnreadAt',
  'firstUnreadMessageId',
  'lastReadAt',
  'lastReadMessageId',
] as const;

const initialState = (): ReadStateData => ({
  counts: {},
  firstUnreadAt: {},
  firstUnreadMessageId: {},
  lastReadAt: {},
  lastReadMessageId: {},
  viewportChannelId: null,
  viewportAtBottom: false,
});

function unreadCountOf(readState: ChannelReadState | undefined): number {
  const count = readState?.unreadCount;
  return typeof count === 'number' && Number.isFinite(count) ? Math.max(0, count) : 0;
}

function markerOf(value: string | null | undefined): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** Writes one channel's record (or its absence) into the data. */
function applyRecord(
  data: CountAndMarkers,
  channelId: string,
  readState: ChannelReadState | undefined,
): CountAndMarkers {
  const next = { ...data, counts: withKey(data.counts, channelId, unreadCountOf(readState)) };
  for (const marker of MARKERS) {
    const value = markerOf(readState?.[marker]);
    next[marker] =
      value === null
        ? withoutKey(next[marker], channelId)
        : withKey(next[marker], channelId, value);
  }
  return next;
}

function countAndMarkers(state: ReadStateData): CountAndMarkers {
  return {
    counts: state.counts,
    firstUnreadAt: state.firstUnreadAt,
    firstUnreadMessageId: state.firstUnreadMessageId,
    lastReadAt: state.lastReadAt,
    lastReadMessageId: state.lastReadMessageId,
  };
}

export const useChannelReadStateStore = create<ChannelReadStateState>()((set, get) => ({
  ...initialState(),

  setServerSnapshots: (textChannelIds, readStates) => {
    const byChannel = new Map(readStates.map((readState) => [readState.channelId, readState]));
    set(
      textChannelIds.reduce(
        (data, channelId) => applyRecord(data, channelId, byChannel.get(channelId)),
        countAndMarkers(get()),
      ),
    );
  },

  applySnapshot: (readState) => {
    set(applyRecord(countAndMarkers(get()), readState.channelId, readState));
  },

  incrementFromMessage: (channelId, messageId, createdAt) => {
    const state = get();
    const patch: Partial<ReadStateData> = {
      counts: withKey(state.counts, channelId, (state.counts[channelId] ?? 0) + 1),
    };
    if (!(channelId in state.firstUnreadAt))
      patch.firstUnreadAt = withKey(state.firstUnreadAt, channelId, createdAt);
    if (!(channelId in state.firstUnreadMessageId))
      patch.firstUnreadMessageId = withKey(state.firstUnreadMessageId, channelId, messageId);
    set(patch);
  },

  clearCount: (channelId) => {
    const { counts } = get();
    if ((counts[channelId] ?? 0) === 0 && channelId in counts) return;
    set({ counts: withKey(counts, channelId, 0) });
  },

  setViewportState: (viewportChannelId, viewportAtBottom) => {
    const state = get();
    if (
      state.viewportChannelId === viewportChannelId &&
      state.viewportAtBottom === viewportAtBottom
    )
      return;
    set({ viewportChannelId, viewportAtBottom });
  },

  reset: () => {
    set(initialState());
  },
}));
