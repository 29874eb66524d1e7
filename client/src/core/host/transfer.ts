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

/** Share of the file sent so far, 0 to 1. */
export type UploadProgressListener = (share: number) => void;

/**
 * Sends a file to the storage service as a presigned multipart POST: every field in the given order,
 * then the file as the part named "file". Failures throw an Error whose message is the user text.
 * Progress is reported in a browser only; the host answers once, when the whole file is sent.
 */
export async function uploadPresignedPost(
  url: string,
  fields: Readonly<Record<string, string>>,
  fileName: string,
  content: Blob | Uint8Array,
  onProgress?: UploadProgressListener,
): Promise<void> {
  if (hasHostBridge()) {
    try {
      const bytes = content instanceof Uint8Array ? content : await readBytes(content);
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
  form.append('file', content instanceof Blob ? content : new Blob([content.slice()]), fileName);

  const status = await postForm(url, form, onProgress);
  if (status >= 200 && status < 300) return;
  if (status === 404) throw new Error(UPLOAD_STORAGE_NOT_READY);
  if (status === 413) throw new Error(UPLOAD_TOO_LARGE);
  throw new Error(uploadFailedText(status));
}

// XMLHttpRequest rather than fetch: only it reports how much of a request body has been sent.
function postForm(
  url: string,
  form: FormData,
  onProgress: UploadProgressListener | undefined,
): Promise<number> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('POST', url);
    if (onProgress) {
      request.upload.onprogress = (event) => {
        if (event.lengthComputable && event.total > 0) onProgress(event.loaded / event.total);
      };
    }
    request.onload = () => resolve(request.status);
    request.onerror =
      request.onabort =
      request.ontimeout =
        () => reject(new Error(UPLOAD_CONNECTION_FAILED));
    request.send(form);
  });
}

function readBytes(blob: Blob): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error ?? new Error('The file could not be read.'));
    reader.readAsArrayBuffer(blob);
  });
}
