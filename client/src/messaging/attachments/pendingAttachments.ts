// The files a channel composer holds for the next message, from being chosen until the message is sent.
// The composer owns the draft; this module owns the files: limits, local previews and uploads.

export type PendingAttachmentStatus = 'pending' | 'uploading' | 'uploaded' | 'error';

export interface PendingAttachment {
  /** Random id made by the client. */
  id: string;
  file: File;
  /** Local object URL for images, else null. Released when the attachment goes away. */
  previewUrl: string | null;
  /** Set once uploaded; a retried send reuses it. */
  objectKey: string | null;
  publicUrl: string | null;
  status: PendingAttachmentStatus;
  error: string | null;
  /** Share of the file sent while uploading (0 to 1); null when the transport cannot tell. */
  progress: number | null;
}

export const MAX_ATTACHMENTS_PER_MESSAGE = 5;
export const MAX_ATTACHMENT_BYTES = 26_214_400;

/** What the message body carries for each file. */
export interface SentAttachment {
  objectKey: string;
  fileName: string;
}

/** The pending files of one channel composer, as `usePendingAttachments(channelId)` hands them out. */
export interface PendingAttachments {
  attachments: readonly PendingAttachment[];
  /** Adds what fits (limits, free places) and reports the rest in one toast. */
  addFiles: (files: readonly File[]) => void;
  remove: (id: string) => void;
  /** Empties the list (after a successful send). */
  clear: () => void;
  patch: (id: string, changes: Partial<PendingAttachment>) => void;
  canAddMore: boolean;
  hasAny: boolean;
}

const typesByExtension: Readonly<Record<string, string>> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  webp: 'image/webp',
  gif: 'image/gif',
  pdf: 'application/pdf',
};

/** The type announced for an upload: the file's own, else one guessed from its extension. */
export function attachmentContentType(file: Pick<File, 'name' | 'type'>): string {
  if (file.type !== '') return file.type;
  const dot = file.name.lastIndexOf('.');
  const extension = dot < 0 ? '' : file.name.slice(dot + 1).toLowerCase();
  return typesByExtension[extension] ?? 'application/octet-stream';
}

/** Splits a batch into the files that fit next to `present` attachments and how many do not. */
export function admitFiles(
  files: readonly File[],
  present: number,
): { accepted: File[]; rejected: number } {
  let free = Math.max(0, MAX_ATTACHMENTS_PER_MESSAGE - present);
  const accepted: File[] = [];
  for (const file of files) {
    const fits = file.name.trim() !== '' && file.size > 0 && file.size <= MAX_ATTACHMENT_BYTES;
    if (fits && free > 0) {
      accepted.push(file);
      free -= 1;
    }
  }
  return { accepted, rejected: files.length - accepted.length };
}

/** The rejection notice is Turkish in every language. */
export function rejectedFilesText(count: number): string {
  const limit = 'Dosya başına sınır 25 MB.';
  return count === 1 ? `Bir dosya eklenemedi. ${limit}` : `${count} dosya eklenemedi. ${limit}`;
}

/** A new pending entry; images get a local preview URL the owner must release. */
export function createPendingAttachment(file: File): PendingAttachment {
  return {
    id: crypto.randomUUID(),
    file,
    previewUrl: file.type.startsWith('image/') ? URL.createObjectURL(file) : null,
    objectKey: null,
    publicUrl: null,
    status: 'pending',
    error: null,
    progress: null,
  };
}
