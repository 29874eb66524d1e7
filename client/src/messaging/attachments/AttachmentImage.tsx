import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { formatByteSize } from '../../core/i18n/byteSize';
import type { MessageAttachment } from '../../core/records';
import { ImagePreviewDialog } from './ImagePreviewDialog';
import type { AttachmentPlace } from './saveAttachment';
import { useAttachmentAccessUrl } from './useAttachmentAccessUrl';

export interface AttachmentImageProps {
  place: AttachmentPlace;
  attachment: MessageAttachment;
}

/** An image of a message in a fixed frame (rows keep their height while it loads); opens the preview. */
export function AttachmentImage({ place, attachment }: AttachmentImageProps) {
  const { t } = useTranslation();
  const [previewing, setPreviewing] = useState(false);
  const url = useAttachmentAccessUrl(place, attachment);
  return (
    <>
      <button
        type="button"
        className="attachment-image"
        aria-label={t('chat.imagePreviewButtonAria', { name: attachment.fileName })}
        onClick={() => setPreviewing(true)}
        data-testid="attachment-image"
      >
        <span className="attachment-image__frame">
          <img src={url} alt="" loading="lazy" decoding="async" width={320} height={220} />
        </span>
        <span className="attachment-image__caption">
          <span className="attachment-image__name" title={attachment.fileName}>
            {attachment.fileName}
          </span>
          <span className="attachment-image__size">{formatByteSize(attachment.sizeBytes)}</span>
        </span>
      </button>
      <ImagePreviewDialog
        open={previewing}
        onClose={() => setPreviewing(false)}
        place={place}
        attachment={attachment}
      />
    </>
  );
}
