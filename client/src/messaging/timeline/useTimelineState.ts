// What one channel's timeline reads from the stores: its messages and flags, and the marks of every
// row for the signed-in reader.
import { useMemo } from 'react';
import type { Message } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { useChannelReadStateStore } from '../../core/stores/channelReadStateStore';
import { useServerStore } from '../../core/stores/serverStore';
import { markRows } from './timelineRules';
import type { TimelineRowMarks } from './timelineRules';

const NO_MESSAGES: readonly Message[] = [];

export interface TimelineState {
  messages: readonly Message[];
  marks: TimelineRowMarks[];
  loading: boolean;
  hasMore: boolean;
  ownUserId: string | null;
  channelName: string | null;
}

export function useTimelineState(channelId: string, serverId: string | null): TimelineState {
  const messages = useChannelMessageStore((state) => state.messages[channelId] ?? NO_MESSAGES);
  const loading = useChannelMessageStore((state) => state.loading[channelId] ?? false);
  const hasMore = useChannelMessageStore((state) => state.hasMore[channelId] ?? false);
  const ownUserId = useAuthStore((state) => state.user?.id ?? null);
  const joinedAt = useServerStore((state) =>
    serverId
      ? (state.members[serverId]?.find((member) => member.userId === ownUserId)?.joinedAt ?? null)
      : null,
  );
  const channelName = useServerStore((state) =>
    serverId
      ? (state.channels[serverId]?.find((channel) => channel.id === channelId)?.name ?? null)
      : null,
  );
  const firstUnreadMessageId = useChannelReadStateStore(
    (state) => state.firstUnreadMessageId[channelId] ?? null,
  );
  const firstUnreadAt = useChannelReadStateStore((state) => state.firstUnreadAt[channelId] ?? null);
  const marks = useMemo(
    () => markRows(messages, { ownUserId, joinedAt, firstUnreadMessageId, firstUnreadAt }),
    [messages, ownUserId, joinedAt, firstUnreadMessageId, firstUnreadAt],
  );
  return { messages, marks, loading, hasMore, ownUserId, channelName };
}
