import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useToastStore } from '../../core/stores/toastStore';
import {
  admitFiles,
  createPendingAttachment,
  MAX_ATTACHMENTS_PER_MESSAGE,
  rejectedFilesText,
} from './pendingAttachments';
import type { PendingAttachment, PendingAttachments } from './pendingAttachments';

function releasePreviews(attachments: readonly PendingAttachment[]): void {
  for (const attachment of attachments) {
    if (attachment.previewUrl) URL.revokeObjectURL(attachment.previewUrl);
  }
}

/** The pending files of the composer of `channelId`; emptied when the channel changes. */
export function usePendingAttachments(channelId: string): PendingAttachments {
  const [attachments, setAttachments] = useState<readonly PendingAttachment[]>([]);
  // The latest list, so two batches added in one tick (paste, then drop) both see what is present.
  const current = useRef<readonly PendingAttachment[]>([]);

  const commit = useCallback((next: readonly PendingAttachment[]) => {
    current.current = next;
    setAttachments(next);
  }, []);

  const addFiles = useCallback(
    (files: readonly File[]) => {
      const { accepted, rejected } = admitFiles(files, current.current.length);
      if (accepted.length > 0)
        commit([...current.current, ...accepted.map(createPendingAttachment)]);
      if (rejected > 0) useToastStore.getState().error(rejectedFilesText(rejected));
    },
    [commit],
  );

  const remove = useCallback(
    (id: string) => {
      const gone = current.current.filter((attachment) => attachment.id === id);
      if (gone.length === 0) return;
      releasePreviews(gone);
      commit(current.current.filter((attachment) => attachment.id !== id));
    },
    [commit],
  );

  const clear = useCallback(() => {
    if (current.current.length === 0) return;
    releasePreviews(current.current);
    commit([]);
  }, [commit]);

  const patch = useCallback(
    (id: string, changes: Partial<PendingAttachment>) => {
      if (!current.current.some((attachment) => attachment.id === id)) return;
      commit(
        current.current.map((attachment) =>
          attachment.id === id ? { ...attachment, ...changes, id } : attachment,
        ),
      );
    },
    [commit],
  );

  // Runs when the channel changes and when the composer goes away.
  useEffect(() => clear, [channelId, clear]);

  return useMemo(
    () => ({
      attachments,
      addFiles,
      remove,
      clear,
      patch,
      canAddMore: attachments.length < MAX_ATTACHMENTS_PER_MESSAGE,
      hasAny: attachments.length > 0,
    }),
    [attachments, addFiles, remove, clear, patch],
  );
}
