import { hasHostBridge, invokeHost } from './bridge';

export const UPLOAD_CONNECTION_FAILED = 'Dosya depolama servisine güvenli bağlantı kurulamadı.';
export const UPLOAD_STORAGE_NOT_READY = 'Dosya depolama alanı hazır değil.';
export const UPLOAD_TOO_LARGE = 'Dosya boyutu izin verilen sınırı aşıyor.';
export const uploadFailedText = (status: number): string => `Dosya yüklenemedi (${status}).`;

export type DownloadResult =
  | { status: 'saved'; path: string | null } // path is null in a browser, where the page cannot know it
  | { status: 'cancelled' };

/**
 * Saves an attachment. Desktop: the host asks where and writes the file. Browser: a temporary link
 * with the file name as download name is clicked, which counts as saved.
 * Desktop failures reject with the host's error text.
 */
export async function downloadAttachmentToPath(
  url: string,
  fileName: string,
): Promise<DownloadResult> {
  if (hasHostBridge()) {
    const answer = await invokeHost('download_attachment_to_path', { url, fileName });
    if (answer === null || answer === undefined) return { status: 'cancelled' };
    if (typeof answer !== 'string') throw new Error('Unexpected download answer from the host.');
    return { status: 'saved', path: answer };
  }
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.target = '_blank';
  link.rel = 'noreferrer';
  link.style.display = 'none';
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
  }
  return { status: 'saved', path: null };
}

/**
 * Sends a file to the storage service as a presigned multipart POST: every field in the given order,
 * then the file as the part named "file". Failures throw an Error whose message is the user text.
 */
export async function uploadPresignedPost(
  url: string,
  fields: Readonly<Record<string, string>>,
  fileName: string,
  bytes: Uint8Array,
): Promise<void> {
  if (hasHostBridge()) {
    try {
      await invokeHost('upload_presigned_post', {
        url,
        fields: { ...fields },
        fileName,
        fileBytes: Array.from(bytes),
      });
    } catch {
      throw new Error(UPLOAD_CONNECTION_FAILED);
    }
    return;
  }

  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) form.append(name, value);
  form.append('file', new Blob([bytes.slice()]), fileName);

  let response: Response;
  try {
    response = await fetch(url, { method: 'POST', body: form });
  } catch {
    throw new Error(UPLOAD_CONNECTION_FAILED);
  }
  if (response.ok) return;
  if (response.status === 404) throw new Error(UPLOAD_STORAGE_NOT_READY);
  if (response.status === 413) throw new Error(UPLOAD_TOO_LARGE);
  throw new Error(uploadFailedText(response.status));
}
