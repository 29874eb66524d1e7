import { isAxiosError } from 'axios';
import { messageApi } from '../../core/api/messageApi';
import { translate } from '../../core/i18n';
import { downloadAttachmentToPath, hasHostBridge } from '../../core/host';
import type { MessageAttachment } from '../../core/records';
import { describeError } from '../../core/session';
import { useToastStore } from '../../core/stores/toastStore';

/** Where an attachment lives inside the service. */
export interface AttachmentPlace {
  channelId: string;
  messageId: string;
}

/** The text for a failed save: the host's own words, else the service's, else the general one. */
function saveFailureText(error: unknown): string {
  // A failed API request carries the HTTP client's technical message; the user gets the service's text.
  if (isAxiosError(error)) return describeError(error, 'chat.fileSaveFailed');
  if (error instanceof Error && error.message.trim() !== '') return error.message;
  return translate('chat.fileSaveFailed');
}

/**
 * Saves one attachment through a fresh access URL: the desktop asks where, a browser downloads.
 * Reports the outcome as a toast; a cancelled save dialog reports nothing.
 */
export async function saveAttachment(
  place: AttachmentPlace,
  attachment: Pick<MessageAttachment, 'id' | 'fileName'>,
): Promise<void> {
  const toasts = useToastStore.getState();
  try {
    const { url } = await messageApi.getAttachmentAccessUrl(
      place.channelId,
      place.messageId,
      attachment.id,
    );
    const result = await downloadAttachmentToPath(url, attachment.fileName);
    if (result.status === 'cancelled') return;
    toasts.success(translate(hasHostBridge() ? 'chat.fileSaved' : 'chat.downloadStarted'));
  } catch (error) {
    toasts.error(saveFailureText(error));
  }
}
