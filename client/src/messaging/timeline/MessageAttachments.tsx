import { useTranslation } from '../../core/i18n';
import type { MessageAttachment } from '../../core/records';
import { AttachmentFileCard } from '../attachments/AttachmentFileCard';
import { AttachmentImage } from '../attachments/AttachmentImage';
import '../attachments/messageAttachments.css';

export interface MessageAttachmentsProps {
  channelId: string;
  messageId: string;
  attachments: readonly MessageAttachment[];
}

function AttachmentView({
  channelId,
  messageId,
  attachment,
}: Omit<MessageAttachmentsProps, 'attachments'> & { attachment: MessageAttachment }) {
  const place = { channelId, messageId };
  // Audio plays from its stored address: access URLs expire while a player keeps its source.
  if (attachment.contentType.startsWith('audio/')) {
    return (
      <audio
        className="attachment-audio"
        controls
        preload="metadata"
        src={attachment.url}
        aria-label={attachment.fileName}
        data-testid="attachment-audio"
      />
    );
  }
  if (attachment.isImage) return <AttachmentImage place={place} attachment={attachment} />;
  return <AttachmentFileCard place={place} attachment={attachment} />;
}

/** The files of a message in the order stored: audio players, images and file cards. */
export function MessageAttachments({ channelId, messageId, attachments }: MessageAttachmentsProps) {
  const { t } = useTranslation();
  if (attachments.length === 0) return null;
  return (
    <ul className="message-attachments" aria-label={t('chat.attachmentsAria')}>
      {attachments.map((attachment) => (
        <li key={attachment.id} className="message-attachments__item">
          <AttachmentView channelId={channelId} messageId={messageId} attachment={attachment} />
        </li>
      ))}
    </ul>
  );
}
