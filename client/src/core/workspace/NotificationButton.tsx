import { Bell } from 'lucide-react';
import { useTranslation } from '../i18n';
import { useNotificationStore } from '../stores/notificationStore';
import { Counter, IconButton } from '../ui';
import './NotificationButton.css';

/** Opens the notification centre; its counter is the unread total. */
export function NotificationButton() {
  const { t, formatNumber } = useTranslation();
  const unread = useNotificationStore((state) => state.unreadCount);
  return (
    <div className="notification-button">
      <IconButton label={t('notifications.center.aria')} icon={<Bell />} />
      <Counter
        className="notification-button__count"
        count={unread}
        label={t('notifications.center.unreadCount', { count: formatNumber(unread) })}
      />
    </div>
  );
}
