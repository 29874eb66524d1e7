/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the attachments land */
import type { PendingAttachment } from './pendingAttachments';

export interface AttachmentChipsProps {
  attachments: readonly PendingAttachment[];
  onRemove: (id: string) => void;
  /** While a send runs. */
  disabled: boolean;
}

/** The composer's pending files: preview or icon, name, size and state, each removable. */
export function AttachmentChips(props: AttachmentChipsProps) {
  void props;
  return null;
}
