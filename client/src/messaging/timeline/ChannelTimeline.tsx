// One text channel's messages, filling its parent's height. It opens the channel itself (newest page
// or the queued jump target), pages back at the top, follows new messages for a reader at the bottom
// and reports how far the reader has read.
import { useCallback, useEffect, useMemo } from 'react';
import { useTranslation } from '../../core/i18n';
import { useChannelReadStateStore } from '../../core/stores/channelReadStateStore';
import { EmptyState } from '../../core/ui';
import { ChannelHistoryStart } from './ChannelHistoryStart';
import { loadOlderMessages } from './channelOpening';
import { MessageRow } from './MessageRow';
import { TimelineSkeleton } from './TimelineSkeleton';
import { TimelineTop } from './TimelineTop';
import { UnreadDivider } from './UnreadDivider';
import { useChannelOpening } from './useChannelOpening';
import { useJumpHighlight } from './useJumpHighlight';
import { useReadStateReporting } from './useReadStateReporting';
import { useTimelineState } from './useTimelineState';
import { useTimelineViewport } from './useTimelineViewport';
import './ChannelTimeline.css';

export interface ChannelTimelineProps {
  channelId: string;
  serverId: string | null;
  canManageMessages: boolean;
  canReact: boolean;
  canManageReactions: boolean;
  onPinChanged?: () => void;
}

const TOP_KEY = '\u0000top';

/** A new channel is a new timeline: scroll place, measurements and reporting start over. */
export function ChannelTimeline(props: ChannelTimelineProps) {
  return <ChannelTimelineView key={props.channelId} {...props} />;
}

function ChannelTimelineView(props: ChannelTimelineProps) {
  const { channelId, serverId } = props;
  const { t } = useTranslation();
  const { messages, marks, loading, hasMore, ownUserId, channelName } = useTimelineState(
    channelId,
    serverId,
  );
  useChannelOpening(channelId);
  const highlighted = useJumpHighlight(messages, loading);
  const report = useReadStateReporting(channelId);
  const newestId = messages.at(-1)?.id ?? null;

  const onMeasure = useCallback(
    (atBottom: boolean) => {
      useChannelReadStateStore.getState().setViewportState(channelId, atBottom);
      report(newestId, atBottom);
    },
    [channelId, newestId, report],
  );
  const loadOlder = useCallback(() => {
    void loadOlderMessages(channelId);
  }, [channelId]);

  const keys = useMemo(() => [TOP_KEY, ...messages.map((message) => message.id)], [messages]);
  const { attachScroller, onScroll, measureRow, layout, range, remeasureSoon } =
    useTimelineViewport({
      keys,
      leadingRows: 1,
      centreKey: highlighted,
      onMeasure,
      onNearTop: loadOlder,
    });

  useEffect(() => {
    remeasureSoon();
  }, [messages.length, highlighted, remeasureSoon]);

  useEffect(
    () => () => {
      useChannelReadStateStore.getState().setViewportState(null, false);
    },
    [],
  );

  if (messages.length === 0)
    return (
      <div className="timeline timeline--still" data-testid="channel-timeline">
        {loading ? (
          <TimelineSkeleton />
        ) : (
          <EmptyState
            className="timeline__empty"
            kicker={t('chat.empty.kicker')}
            title={t('chat.empty.title')}
            body={t('chat.empty.body')}
          />
        )}
      </div>
    );

  const rows = [];
  for (let index = range.start; index < range.end; index += 1) {
    const key = layout.keys[index] ?? '';
    if (key === TOP_KEY) {
      rows.push(
        <div key={key} data-row-key={key} ref={measureRow} className="timeline__row">
          <TimelineTop
            hasMore={hasMore}
            loading={loading}
            onLoadMore={loadOlder}
            start={<ChannelHistoryStart channelName={channelName} />}
          />
        </div>,
      );
      continue;
    }
    const message = messages[index - 1];
    const mark = marks[index - 1];
    if (!message || !mark) continue;
    rows.push(
      <div key={key} data-row-key={key} ref={measureRow} className="timeline__row">
        {mark.dividerBefore ? <UnreadDivider /> : null}
        <MessageRow
          message={message}
          serverId={serverId}
          showHeader={mark.showHeader}
          unreadRecent={mark.unreadRecent}
          highlighted={message.id === highlighted}
          isOwn={message.authorId === ownUserId}
          canManageMessages={props.canManageMessages}
          canReact={props.canReact}
          canManageReactions={props.canManageReactions}
          onPinChanged={props.onPinChanged}
        />
      </div>,
    );
  }

  const before = layout.offsets[range.start] ?? 0;
  const after = layout.total - (layout.offsets[range.end] ?? layout.total);
  return (
    <div
      className="timeline"
      data-testid="channel-timeline"
      ref={attachScroller}
      onScroll={onScroll}
    >
      <div className="timeline__spacer" style={{ height: before }} />
      {rows}
      <div className="timeline__spacer" style={{ height: after }} />
    </div>
  );
}
