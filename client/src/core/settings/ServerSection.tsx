import { AtSign } from 'lucide-react';
import { useTranslation } from '../i18n';
import { useServerStore } from '../stores/serverStore';
import { PendingCard } from './PendingCard';
import { SectionHeading } from './SectionHeading';

// The own mention preference of the active server arrives with the notification work.
export function ServerSection() {
  const { t } = useTranslation();
  const serverName = useServerStore(
    (state) => state.servers.find((server) => server.id === state.activeServerId)?.name ?? '',
  );
  return (
    <>
      <SectionHeading
        kicker={t('settings.server.kicker')}
        title={serverName || t('settings.nav.server')}
        subtitle={t('settings.server.mentionsSubtitle')}
      />
      <PendingCard
        title={t('settings.server.mentionsTitle')}
        description={t('settings.server.mentionsSubtitle')}
        icon={<AtSign size={18} strokeWidth={1.75} />}
        data-testid="settings-server-pending"
      />
    </>
  );
}
