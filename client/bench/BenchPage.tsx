// The channel or conversation in a fixed 1280x800 viewport, shown by its timeline or by the bare list.
import { BareList } from './BareList';
import type { MessageSource } from './benchScopes';
import type { BenchTarget } from './benchTarget';
import { ConversationUnderTest } from './ConversationUnderTest';
import { TimelineUnderTest } from './timelineUnderTest';

function TimelineOf({ target }: { target: BenchTarget }) {
  const { scope } = target;
  if (scope.kind === 'conversation')
    return <ConversationUnderTest conversationId={scope.conversationId} />;
  if (!TimelineUnderTest) return null;
  return (
    <TimelineUnderTest
      channelId={scope.channelId}
      serverId={scope.serverId}
      canManageMessages
      canReact
      canManageReactions
    />
  );
}

export function BenchPage({ target, source }: { target: BenchTarget; source: MessageSource }) {
  return (
    <div className="bench-viewport" data-bench-mode={target.mode}>
      {target.mode === 'timeline' ? <TimelineOf target={target} /> : <BareList source={source} />}
    </div>
  );
}
