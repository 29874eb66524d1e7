import { SendHorizontal } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { Button } from '../../core/ui';

export interface ComposerSendButtonProps {
  sending: boolean;
  disabled: boolean;
  onSend: () => void;
}

/** The send button at the end of a composer; it reads "Sending..." while a send runs. */
export function ComposerSendButton({ sending, disabled, onSend }: ComposerSendButtonProps) {
  const { t } = useTranslation();
  return (
    <Button
      variant="primary"
      size="sm"
      className="composer__send"
      icon={<SendHorizontal size={16} strokeWidth={1.75} />}
      disabled={disabled}
      busy={sending}
      onClick={onSend}
      data-testid="composer-send"
    >
      {sending ? t('chat.sending') : t('chat.send')}
    </Button>
  );
}
