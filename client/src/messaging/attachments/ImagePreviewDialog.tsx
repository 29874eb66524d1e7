import { Download } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { formatByteSize } from '../../core/i18n/byteSize';
import type { MessageAttachment } from '../../core/records';
import { Button, Dialog } from '../../core/ui';
import type { AttachmentPlace } from './saveAttachment';
import { useAttachmentAccessUrl } from './useAttachmentAccessUrl';
import { useAttachmentSave } from './useAttachmentSave';
import { useScrollLock } from './useScrollLock';

export interface ImagePreviewDialogProps {
  open: boolean;
  onClose: () => void;
  place: AttachmentPlace;
  attachment: MessageAttachment;
}

/** An image of a message over the whole window, with its name, size and a save button. */
export function ImagePreviewDialog({ open, onClose, place, attachment }: ImagePreviewDialogProps) {
  const { t } = useTranslation();
  const url = useAttachmentAccessUrl(place, attachment, open);
  const { saving, label, save } = useAttachmentSave(place, attachment);
  useScrollLock(open);

  return (
    <Dialog
      open={open}
      onClose={onClose}
      title={attachment.fileName}
      description={formatByteSize(attachment.sizeBytes)}
      label={t('chat.imagePreviewDialogAria', { name: attachment.fileName })}
      closeLabel={t('chat.imagePreviewClose')}
      className="image-preview"
      testId="image-preview"
      footer={
        <Button
          variant="secondary"
          icon={<Download />}
          disabled={saving}
          onClick={save}
          data-testid="image-preview-save"
        >
          {label}
        </Button>
      }
    >
      <div className="image-preview__stage">
        {url === '' ? (
          <p className="image-preview__loading">{t('chat.imageLoading')}</p>
        ) : (
          <img className="image-preview__image" src={url} alt={attachment.fileName} />
        )}
      </div>
    </Dialog>
  );
}
