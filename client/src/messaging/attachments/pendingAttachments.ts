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
