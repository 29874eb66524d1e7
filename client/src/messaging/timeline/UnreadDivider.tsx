import { useTranslation } from '../../core/i18n';

export function UnreadDivider() {
  const { t } = useTranslation();
  return (
    <div className="timeline__divider" role="separator" data-testid="unread-divider">
      <span>{t('chat.unreadDivider')}</span>
    </div>
  );
}
