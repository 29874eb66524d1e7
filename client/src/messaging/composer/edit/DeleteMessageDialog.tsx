import { Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from '../../../core/i18n';
import type { Message } from '../../../core/records';
import { Button, Dialog } from '../../../core/ui';
import { deleteChannelMessage } from './messageEdits';

export interface DeleteMessageDialogProps {
  message: Message;
  open: boolean;
  onClose: () => void;
}

/** Asks before a message is deleted; the message goes only on the user's word. */
export function DeleteMessageDialog({ message, open, onClose }: DeleteMessageDialogProps) {
  const { t } = useTranslation();
  const [deleting, setDeleting] = useState(false);

  const confirm = async () => {
    setDeleting(true);
    await deleteChannelMessage(message);
    setDeleting(false);
    onClose();
  };

  return (
    <Dialog
      open={open}
      onClose={onClose}
      dismissible={!deleting}
      size="sm"
      title={t('chat.action.delete')}
      description={t('chat.deleteConfirm')}
      testId="delete-message-dialog"
      footer={
        <>
          <Button variant="ghost" onClick={onClose} disabled={deleting}>
            {t('common.cancel')}
          </Button>
          <Button
            variant="danger"
            icon={<Trash2 size={16} strokeWidth={1.75} />}
            busy={deleting}
            onClick={() => void confirm()}
            data-testid="delete-message-confirm"
          >
            {t('common.delete')}
          </Button>
        </>
      }
    />
  );
}
