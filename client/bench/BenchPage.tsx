// The channel in a fixed 1280x800 viewport, shown by the timeline or by the bare list.
import { BareList } from './BareList';
import type { BenchTarget } from './benchTarget';
import { TimelineUnderTest } from './timelineUnderTest';

export function BenchPage({ target }: { target: BenchTarget }) {
  const Timeline = target.mode === 'timeline' ? TimelineUnderTest : null;
  return (
    <div className="bench-viewport" data-bench-mode={target.mode}>
      {Timeline ? (
        <Timeline
          channelId={target.channelId}
          serverId={target.serverId}
          canManageMessages
          canReact
          canManageReactions
        />
      ) : (
        <BareList channelId={target.channelId} />
      )}
    </div>
  );
}
