import { Paperclip } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { MessageAttachment } from '../../core/records';
import { formatByteSize } from '../../core/i18n/byteSize';

/** The files of a message by name and size. */
export function MessageAttachments({ attachments }: { attachments: readonly MessageAttachment[] }) {
  const { t } = useTranslation();
  if (attachments.length === 0) return null;
  return (
    <ul className="message-attachments" aria-label={t('chat.attachmentsAria')}>
      {attachments.map((attachment) => (
        <li key={attachment.id} className="message-attachments__item">
          <Paperclip size={16} strokeWidth={1.75} aria-hidden />
          <span className="message-attachments__name" title={attachment.fileName}>
            {attachment.fileName}
          </span>
          <span className="message-attachments__size">{formatByteSize(attachment.sizeBytes)}</span>
        </li>
      ))}
    </ul>
  );
}
