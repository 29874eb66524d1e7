import { describe, expect, it, vi } from 'vitest';
import type { ChannelReadState } from '../../core/records';
import { ReadStateReporter } from './readStateReporter';

function readState(lastReadMessageId: string | null): ChannelReadState {
  return {
    channelId: 'c1',
    unreadCount: 0,
    firstUnreadAt: null,
    firstUnreadMessageId: null,
    lastReadAt: null,
    lastReadMessageId,
  };
}

/** A send whose answers the test releases one by one. */
function deferredSend() {
  const pending: { id: string; settle: (ok: boolean) => void }[] = [];
  const send = vi.fn(
    (_channelId: string, id: string) =>
      new Promise<ChannelReadState>((resolve, reject) => {
        pending.push({
          id,
          settle: (ok) => {
            if (ok) resolve(readState(id));
            else reject(new Error('offline'));
          },
        });
      }),
  );
  const settleNext = async (ok = true) => {
    pending.shift()?.settle(ok);
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { send, settleNext };
}

describe('read-state reporting', () => {
  it('sends an id once while it runs and never again once acknowledged', async () => {
    const { send, settleNext } = deferredSend();
    const apply = vi.fn();
    const reporter = new ReadStateReporter('c1', send, apply);
    reporter.measure('m1', true);
    reporter.measure('m1', true);
    expect(send).toHaveBeenCalledTimes(1);
    await settleNext();
    reporter.measure('m1', true);
    expect(send).toHaveBeenCalledTimes(1);
    expect(apply).toHaveBeenCalledWith(readState('m1'));
  });

  it('reports nothing away from the bottom or without messages', () => {
    const { send } = deferredSend();
    const reporter = new ReadStateReporter('c1', send, vi.fn());
    reporter.measure('m1', false);
    reporter.measure(null, true);
    reporter.acknowledge('m2');
    reporter.measure('m2', true);
    expect(send).not.toHaveBeenCalled();
  });

  it('reports a message that arrived during a request once that request ends', async () => {
    const { send, settleNext } = deferredSend();
    const reporter = new ReadStateReporter('c1', send, vi.fn());
    reporter.measure('m1', true);
    reporter.measure('m2', true);
    reporter.measure('m2', true);
    expect(send.mock.calls.map(([, id]) => id)).toEqual(['m1', 'm2']);
    await settleNext();
    await settleNext();
    expect(send).toHaveBeenCalledTimes(2);
  });

  it('retries a failed id on the next measurement, not at once', async () => {
    const { send, settleNext } = deferredSend();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const reporter = new ReadStateReporter('c1', send, vi.fn());
    reporter.measure('m1', true);
    await settleNext(false);
    expect(send).toHaveBeenCalledTimes(1);
    reporter.measure('m1', true);
    expect(send).toHaveBeenCalledTimes(2);
    warn.mockRestore();
  });
});
