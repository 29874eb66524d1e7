import { MessageCircle } from 'lucide-react';
import { useRunning } from '../../messaging/friends/useRunning';
import { useTranslation } from '../i18n';
import { Card, Switch } from '../ui';
import { toggleDirectMessages } from './profileActions';

/** Whether people who are not friends may start a direct message with the user. */
export function DirectMessagesCard({ allowed }: { allowed: boolean }) {
  const { t } = useTranslation();
  const { running, run } = useRunning();
  return (
    <Card
      title={t('settings.profile.directMessagesTitle')}
      description={t('settings.profile.directMessagesSubtitle')}
      icon={<MessageCircle size={18} strokeWidth={1.75} />}
    >
      <Switch
        label={t('settings.profile.directMessagesTitle')}
        checked={allowed}
        disabled={running}
        onCheckedChange={() => run(() => toggleDirectMessages(allowed))}
        data-testid="switch-direct-messages"
      />
    </Card>
  );
}
