/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the attachments land */
import type { PendingAttachments, SentAttachment } from './pendingAttachments';

/**
 * Uploads, in list order, every pending file without an object key and answers what the message body
 * carries for all of them. The first failure marks that file "error" and rejects.
 */
export async function uploadPendingAttachments(
  channelId: string,
  pending: PendingAttachments,
): Promise<SentAttachment[]> {
  void channelId;
  void pending;
  return Promise.reject(new Error('uploads are not built yet'));
}
