import { UserRound } from 'lucide-react';
import { useTranslation } from '../i18n';
import { PendingCard } from './PendingCard';
import { SectionHeading } from './SectionHeading';

// The profile editor, direct-message privacy and blocked users come with the profile work; until
// then the section names them.
export function ProfileSection() {
  const { t } = useTranslation();
  return (
    <>
      <SectionHeading
        kicker={t('settings.profile.kicker')}
        title={t('settings.profile.title')}
        subtitle={t('settings.profile.subtitle')}
      />
      <PendingCard
        title={t('settings.profile.directMessagesTitle')}
        description={t('settings.profile.directMessagesSubtitle')}
        icon={<UserRound size={18} strokeWidth={1.75} />}
        data-testid="settings-profile-pending"
      />
      <PendingCard
        title={t('settings.profile.blockedTitle')}
        description={t('settings.profile.blockedSubtitle')}
        icon={<UserRound size={18} strokeWidth={1.75} />}
      />
    </>
  );
}
