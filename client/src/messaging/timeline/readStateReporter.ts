// Tells the service how far the reader has read: the newest message, whenever the view is at the
// bottom. One request per id: never again while it runs or once the service acknowledged it.
import type { ChannelReadState } from '../../core/records';

export type SendReadState = (
  channelId: string,
  lastReadMessageId: string,
) => Promise<ChannelReadState>;

export class ReadStateReporter {
  private acknowledged: string | null = null;
  private inFlight: string | null = null;
  private latest: { newestId: string | null; atBottom: boolean } = {
    newestId: null,
    atBottom: false,
  };
  private stopped = false;

  constructor(
    private readonly channelId: string,
    private readonly send: SendReadState,
    private readonly apply: (readState: ChannelReadState) => void,
  ) {}

  /** The service's last read message, from the store or an answer. */
  acknowledge(messageId: string | null): void {
    this.acknowledged = messageId;
  }

  /** One measurement of the view. */
  measure(newestId: string | null, atBottom: boolean): void {
    this.latest = { newestId, atBottom };
    if (this.stopped || !newestId || !atBottom) return;
    if (this.inFlight === newestId || this.acknowledged === newestId) return;
    this.inFlight = newestId;
    this.send(this.channelId, newestId)
      .then((readState) => {
        if (this.stopped) return;
        this.apply(readState);
        this.acknowledged = readState.lastReadMessageId ?? null;
      })
      .catch((error: unknown) => {
        console.warn('[messages] read state update failed', error);
      })
      .finally(() => {
        if (this.inFlight === newestId) this.inFlight = null;
        // Messages that arrived meanwhile are reported now; a failed id waits for the next
        // measurement rather than being sent again at once.
        if (this.latest.newestId !== newestId)
          this.measure(this.latest.newestId, this.latest.atBottom);
      });
  }

  stop(): void {
    this.stopped = true;
  }
}
