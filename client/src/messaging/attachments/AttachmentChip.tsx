import { FileText, X } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { formatByteSize } from '../../core/i18n/byteSize';
import { IconButton, ProgressBar } from '../../core/ui';
import type { PendingAttachment } from './pendingAttachments';

export interface AttachmentChipProps {
  attachment: PendingAttachment;
  onRemove: (id: string) => void;
  disabled: boolean;
}

function useStateText(attachment: PendingAttachment): string | null {
  const { t } = useTranslation();
  switch (attachment.status) {
    case 'uploading':
      return t('chat.attachment.uploading');
    case 'uploaded':
      return t('chat.attachment.ready');
    case 'error':
      return attachment.error ?? t('chat.uploadFailed');
    case 'pending':
      return null;
  }
}

/** One pending file: preview or icon, name, size and state. */
export function AttachmentChip({ attachment, onRemove, disabled }: AttachmentChipProps) {
  const { t } = useTranslation();
  const { file, previewUrl, status, progress } = attachment;
  const stateText = useStateText(attachment);
  const size = formatByteSize(file.size);
  const meta = stateText === null ? size : `${size} - ${stateText}`;
  return (
    <li
      className={`attachment-chip attachment-chip--${status}`}
      data-testid="attachment-chip"
      data-status={status}
      aria-invalid={status === 'error' || undefined}
    >
      <span className="attachment-chip__thumb" aria-hidden="true">
        {previewUrl ? (
          <img src={previewUrl} alt="" width={40} height={40} />
        ) : (
          <FileText size={20} strokeWidth={1.75} />
        )}
      </span>
      <span className="attachment-chip__text">
        <span className="attachment-chip__name" title={file.name}>
          {file.name}
        </span>
        <span className="attachment-chip__meta" title={meta}>
          {meta}
        </span>
        {status === 'uploading' ? (
          <ProgressBar
            className="attachment-chip__progress"
            label={`${t('chat.attachment.uploading')}: ${file.name}`}
            value={progress === null ? undefined : Math.round(progress * 100)}
          />
        ) : null}
      </span>
      <IconButton
        className="attachment-chip__remove"
        label={t('chat.removeAttachment')}
        icon={<X />}
        size="sm"
        disabled={disabled}
        onClick={() => onRemove(attachment.id)}
      />
    </li>
  );
}
