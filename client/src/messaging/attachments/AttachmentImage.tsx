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
  const accessUrl = useAttachmentAccessUrl(place, attachment);
  // A lazy image may only load once its short-lived access URL has expired; the stored URL remains.
  const [brokenUrl, setBrokenUrl] = useState<string | null>(null);
  const url = accessUrl === brokenUrl ? attachment.url : accessUrl;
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
          <img
            src={url}
            alt=""
            loading="lazy"
            decoding="async"
            width={320}
            height={220}
            onError={() => {
              if (url !== attachment.url) setBrokenUrl(url);
            }}
          />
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
