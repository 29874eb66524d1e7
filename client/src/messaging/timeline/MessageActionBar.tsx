import { Reply } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../core/ui';

export interface MessageActionBarProps {
  onReply: () => void;
  /** Further buttons (react, pin, forward, edit...) after reply. */
  actions?: ReactNode;
}

/** The buttons over a message, shown while the pointer or keyboard focus is on its row. */
export function MessageActionBar({ onReply, actions }: MessageActionBarProps) {
  const { t } = useTranslation();
  return (
    <div className="message-actions" data-testid="message-actions">
      <IconButton
        size="sm"
        label={t('chat.action.reply')}
        icon={<Reply size={16} strokeWidth={1.75} />}
        onClick={onReply}
      />
      {actions}
    </div>
  );
}
