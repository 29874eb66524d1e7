// The one upload flow for files that complete through an endpoint of their own (avatars, server
// icons and backgrounds, emojis): an upload session, the presigned POST, then the completion.
import { uploadPresignedPost } from '../../core/host';
import type { UploadSession, UploadSessionRequest } from '../../core/records';

export interface UploadPurpose<T> {
  openSession: (request: UploadSessionRequest) => Promise<UploadSession>;
  complete: (objectKey: string) => Promise<T>;
}

/** The completion's record; rejects at the first failing step. */
export async function uploadForPurpose<T>(file: File, purpose: UploadPurpose<T>): Promise<T> {
  const session = await purpose.openSession({
    fileName: file.name,
    contentType: file.type,
    size: file.size,
  });
  await uploadPresignedPost(session.uploadUrl, session.fields, file.name, file);
  return purpose.complete(session.objectKey);
}
