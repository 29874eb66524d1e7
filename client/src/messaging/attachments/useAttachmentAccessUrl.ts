import { useEffect, useState } from 'react';
import { messageApi } from '../../core/api/messageApi';
import type { MessageAttachment } from '../../core/records';
import type { AttachmentPlace } from './saveAttachment';

/**
 * The address to show an attachment from: the stored URL at first, the access URL once the service
 * hands one out. A failed request keeps the stored URL; display never waits for it.
 */
export function useAttachmentAccessUrl(
  place: AttachmentPlace,
  attachment: Pick<MessageAttachment, 'id' | 'url'>,
  enabled = true,
): string {
  const { channelId, messageId } = place;
  const { id, url } = attachment;
  const [accessUrl, setAccessUrl] = useState<{ id: string; url: string } | null>(null);

  useEffect(() => {
    if (!enabled) return;
    let current = true;
    messageApi.getAttachmentAccessUrl(channelId, messageId, id).then(
      (answer) => {
        if (current && answer.url) setAccessUrl({ id, url: answer.url });
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [channelId, messageId, id, enabled]);

  return accessUrl?.id === id ? accessUrl.url : url;
}
