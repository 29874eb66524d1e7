import { messageApi } from '../../core/api/messageApi';
import { uploadPresignedPost } from '../../core/host';
import { describeError } from '../../core/session';
import { attachmentContentType } from './pendingAttachments';
import type { PendingAttachment, PendingAttachments, SentAttachment } from './pendingAttachments';

async function uploadOne(
  channelId: string,
  attachment: PendingAttachment,
  patch: PendingAttachments['patch'],
): Promise<SentAttachment> {
  const { file } = attachment;
  patch(attachment.id, { status: 'uploading', error: null, progress: null });
  try {
    const session = await messageApi.createAttachmentUploadSession(channelId, {
      fileName: file.name,
      contentType: attachmentContentType(file),
      size: file.size,
    });
    await uploadPresignedPost(session.uploadUrl, session.fields, file.name, file, (share) => {
      patch(attachment.id, { progress: share });
    });
    patch(attachment.id, {
      status: 'uploaded',
      objectKey: session.objectKey,
      publicUrl: session.publicUrl,
      progress: 1,
    });
    return { objectKey: session.objectKey, fileName: file.name };
  } catch (error) {
    patch(attachment.id, {
      status: 'error',
      error: describeError(error, 'chat.uploadFailed'),
      progress: null,
    });
    throw error;
  }
}

/**
 * Uploads, in list order, every pending file without an object key and answers what the message body
 * carries for all of them. The first failure marks that file "error" and rejects.
 */
export async function uploadPendingAttachments(
  channelId: string,
  pending: PendingAttachments,
): Promise<SentAttachment[]> {
  const sent: SentAttachment[] = [];
  // One after another: a send uploads its files in the order they were added.
  for (const attachment of pending.attachments) {
    sent.push(
      attachment.objectKey
        ? { objectKey: attachment.objectKey, fileName: attachment.file.name }
        : await uploadOne(channelId, attachment, pending.patch),
    );
  }
  return sent;
}
