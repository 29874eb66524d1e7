// Above the composer while answering a message: who is answered and what they wrote.
import { CornerUpLeft, X } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { Message } from '../../core/records';
import { IconButton } from '../../core/ui';
import { replyPreview } from './replyPreview';
import { useMentionLabelOf } from './useDraftEditor';

export interface ReplyBarProps {
  target: Message;
  serverId: string | null;
  onClear: () => void;
}

export function ReplyBar({ target, serverId, onClear }: ReplyBarProps) {
  const { t } = useTranslation();
  const labelOf = useMentionLabelOf(serverId);
  const preview = replyPreview(target, labelOf);
  const text =
    preview.kind === 'deleted'
      ? t('chat.deletedMessage')
      : preview.kind === 'files'
        ? t('chat.replyAttachments', { count: preview.count })
        : preview.text;
  return (
    <div className="composer__reply" data-testid="reply-bar">
      <CornerUpLeft className="composer__reply-icon" size={16} strokeWidth={1.75} aria-hidden />
      <span className="composer__reply-label">{t('chat.replying')}</span>
      <span className="composer__reply-author">{target.authorDisplayName}</span>
      <span
        className={`composer__reply-text${preview.kind === 'deleted' ? ' composer__reply-text--deleted' : ''}`}
        title={text}
      >
        {text}
      </span>
      <IconButton
        size="sm"
        label={t('chat.clearReply')}
        icon={<X size={16} strokeWidth={1.75} />}
        onClick={onClear}
        data-testid="reply-clear"
      />
    </div>
  );
}
