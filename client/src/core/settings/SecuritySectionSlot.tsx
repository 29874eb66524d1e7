import { ShieldCheck } from 'lucide-react';
import { useTranslation } from '../i18n';
import { PendingCard } from './PendingCard';
import { SectionHeading } from './SectionHeading';

/** Stands where the device-sessions section goes. */
export function SecuritySectionSlot() {
  const { t } = useTranslation();
  return (
    <>
      <SectionHeading
        kicker={t('settings.security.kicker')}
        title={t('settings.security.title')}
        subtitle={t('settings.security.subtitle')}
      />
      <PendingCard
        title={t('settings.security.sessionsTitle')}
        description={t('settings.security.sessionsSubtitle')}
        icon={<ShieldCheck size={18} strokeWidth={1.75} />}
      />
    </>
  );
}
