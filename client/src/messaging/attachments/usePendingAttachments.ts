/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the attachments land */
import type { PendingAttachments } from './pendingAttachments';

/** The pending files of the composer of `channelId`; emptied when the channel changes. */
export function usePendingAttachments(channelId: string): PendingAttachments {
  void channelId;
  throw new Error('pending attachments are not built yet');
}
