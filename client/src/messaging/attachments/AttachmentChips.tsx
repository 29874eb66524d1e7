import { useTranslation } from '../../core/i18n';
import { AttachmentChip } from './AttachmentChip';
import type { PendingAttachment } from './pendingAttachments';
import './attachments.css';

export interface AttachmentChipsProps {
  attachments: readonly PendingAttachment[];
  onRemove: (id: string) => void;
  /** While a send runs. */
  disabled: boolean;
}

/** The composer's pending files: preview or icon, name, size and state, each removable. */
export function AttachmentChips({ attachments, onRemove, disabled }: AttachmentChipsProps) {
  const { t } = useTranslation();
  if (attachments.length === 0) return null;
  return (
    <ul className="attachment-chips" aria-label={t('chat.attachments')}>
      {attachments.map((attachment) => (
        <AttachmentChip
          key={attachment.id}
          attachment={attachment}
          onRemove={onRemove}
          disabled={disabled}
        />
      ))}
    </ul>
  );
}
