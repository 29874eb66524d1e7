import { Download, FileText } from 'lucide-react';
import { formatByteSize } from '../../core/i18n/byteSize';
import type { MessageAttachment } from '../../core/records';
import { Button } from '../../core/ui';
import type { AttachmentPlace } from './saveAttachment';
import { useAttachmentSave } from './useAttachmentSave';

export interface AttachmentFileCardProps {
  place: AttachmentPlace;
  attachment: MessageAttachment;
}

/** A file of a message that is neither image nor audio: icon, name, size and a save button. */
export function AttachmentFileCard({ place, attachment }: AttachmentFileCardProps) {
  const { saving, label, save } = useAttachmentSave(place, attachment);
  return (
    <div className="attachment-file" data-testid="attachment-file">
      <span className="attachment-file__icon" aria-hidden="true">
        <FileText size={24} strokeWidth={1.75} />
      </span>
      <span className="attachment-file__text">
        <span className="attachment-file__name" title={attachment.fileName}>
          {attachment.fileName}
        </span>
        <span className="attachment-file__size">{formatByteSize(attachment.sizeBytes)}</span>
      </span>
      <Button size="sm" variant="secondary" icon={<Download />} disabled={saving} onClick={save}>
        {label}
      </Button>
    </div>
  );
}
