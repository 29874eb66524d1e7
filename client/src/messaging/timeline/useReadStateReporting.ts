// One read-state reporter per channel on screen, fed with what the service acknowledged.
import { useCallback, useEffect, useRef } from 'react';
import { messageApi } from '../../core/api/messageApi';
import { useChannelReadStateStore } from '../../core/stores/channelReadStateStore';
import { ReadStateReporter } from './readStateReporter';

/** Answers the function to call with every measurement of the view. */
export function useReadStateReporting(
  channelId: string,
): (newestId: string | null, atBottom: boolean) => void {
  const reporter = useRef<ReadStateReporter | null>(null);

  useEffect(() => {
    const readStates = useChannelReadStateStore;
    const current = new ReadStateReporter(channelId, messageApi.updateReadState, (readState) => {
      readStates.getState().applySnapshot(readState);
    });
    reporter.current = current;
    current.acknowledge(readStates.getState().lastReadMessageId[channelId] ?? null);
    const unsubscribe = readStates.subscribe((state, previous) => {
      const acknowledged = state.lastReadMessageId[channelId] ?? null;
      if (acknowledged !== (previous.lastReadMessageId[channelId] ?? null))
        current.acknowledge(acknowledged);
    });
    return () => {
      unsubscribe();
      current.stop();
      if (reporter.current === current) reporter.current = null;
    };
  }, [channelId]);

  return useCallback((newestId, atBottom) => {
    reporter.current?.measure(newestId, atBottom);
  }, []);
}
