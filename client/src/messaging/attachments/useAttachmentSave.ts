import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { hasHostBridge } from '../../core/host';
import type { MessageAttachment } from '../../core/records';
import { saveAttachment } from './saveAttachment';
import type { AttachmentPlace } from './saveAttachment';

export interface AttachmentSave {
  saving: boolean;
  /** "Save" on the desktop, "Download" in a browser, "Saving..." while it runs. */
  label: string;
  save: () => void;
}

/** One save of this attachment at a time. */
export function useAttachmentSave(
  place: AttachmentPlace,
  attachment: Pick<MessageAttachment, 'id' | 'fileName'>,
): AttachmentSave {
  const { t } = useTranslation();
  const [saving, setSaving] = useState(false);
  const running = useRef(false);
  const mounted = useRef(true);
  const { channelId, messageId } = place;
  const { id, fileName } = attachment;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const save = useCallback(() => {
    if (running.current) return;
    running.current = true;
    setSaving(true);
    void saveAttachment({ channelId, messageId }, { id, fileName }).finally(() => {
      running.current = false;
      if (mounted.current) setSaving(false);
    });
  }, [channelId, messageId, id, fileName]);

  const idle = hasHostBridge() ? t('common.save') : t('common.download');
  return { saving, label: saving ? t('chat.savingFile') : idle, save };
}
