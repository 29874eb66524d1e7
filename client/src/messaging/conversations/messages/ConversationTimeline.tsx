// One conversation's messages, filling its parent's height: older pages at the top, the lead block
// where the history begins, and who is typing after the last message. Every new message, whoever
// wrote it, brings the view to the newest.
import { useCallback, useMemo } from 'react';
import type { ReactNode } from 'react';
import { TypingLine } from '../../composer/TypingLine';
import { useTypingText } from '../../composer/useTypingText';
import { TimelineSkeleton } from '../../timeline/TimelineSkeleton';
import { TimelineTop } from '../../timeline/TimelineTop';
import { useTimelineViewport } from '../../timeline/useTimelineViewport';
import { ConversationMessageRow } from './ConversationMessageRow';
import { loadOlderConversationMessages } from './conversationOpening';
import { useConversationTimelineState } from './useConversationTimelineState';
import '../../timeline/ChannelTimeline.css';
import './ConversationTimeline.css';

export interface ConversationTimelineProps {
  conversationId: string | null;
  /** Introduces the conversation where its history begins. */
  lead: ReactNode;
}

const TOP_KEY = '\u0000top';
const TYPING_KEY = '\u0000typing';

const ignoreMeasure = () => undefined;

/** A new conversation is a new timeline: the scroll place starts over. */
export function ConversationTimeline(props: ConversationTimelineProps) {
  return <ConversationTimelineView key={props.conversationId ?? ''} {...props} />;
}

function ConversationTimelineView({ conversationId, lead }: ConversationTimelineProps) {
  const { messages, loading, hasMore, ownUserId } = useConversationTimelineState(conversationId);
  const someoneTyping = useTypingText(conversationId) !== null;
  const loadOlder = useCallback(() => {
    if (conversationId) void loadOlderConversationMessages(conversationId);
  }, [conversationId]);

  const keys = useMemo(
    () => [
      TOP_KEY,
      ...messages.map((message) => message.id),
      ...(someoneTyping ? [TYPING_KEY] : []),
    ],
    [messages, someoneTyping],
  );
  const { attachScroller, onScroll, measureRow, layout, range } = useTimelineViewport({
    keys,
    leadingRows: 1,
    centreKey: null,
    onMeasure: ignoreMeasure,
    onNearTop: loadOlder,
    followCount: messages.length,
  });

  if (messages.length === 0 && loading)
    return (
      <div className="timeline timeline--still" data-testid="conversation-timeline">
        <TimelineSkeleton />
      </div>
    );

  const rowOf = (key: string, index: number): ReactNode => {
    if (key === TOP_KEY)
      return (
        <TimelineTop
          hasMore={hasMore}
          loading={loading}
          onLoadMore={loadOlder}
          start={loading ? null : <div data-testid="conversation-lead">{lead}</div>}
        />
      );
    if (key === TYPING_KEY)
      return <TypingLine scopeId={conversationId} className="typing-line--in-list" />;
    const message = messages[index - 1];
    return message ? (
      <ConversationMessageRow message={message} isOwn={message.authorId === ownUserId} />
    ) : null;
  };

  const rows = [];
  for (let index = range.start; index < range.end; index += 1) {
    const key = layout.keys[index] ?? '';
    rows.push(
      <div key={key} data-row-key={key} ref={measureRow} className="timeline__row">
        {rowOf(key, index)}
      </div>,
    );
  }
  const before = layout.offsets[range.start] ?? 0;
  const after = layout.total - (layout.offsets[range.end] ?? layout.total);
  return (
    <div
      className="timeline conversation-timeline"
      data-testid="conversation-timeline"
      ref={attachScroller}
      onScroll={onScroll}
    >
      <div className="timeline__spacer" style={{ height: before }} />
      {rows}
      <div className="timeline__spacer" style={{ height: after }} />
    </div>
  );
}
