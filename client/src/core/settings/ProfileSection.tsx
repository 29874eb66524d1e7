import { useTranslation } from '../i18n';
import { useAuthStore } from '../stores/authStore';
import { BlockedUsersCard } from './BlockedUsersCard';
import { DirectMessagesCard } from './DirectMessagesCard';
import { ProfileEditor } from './ProfileEditor';
import { SectionHeading } from './SectionHeading';
import './ProfileSection.css';

/** How others see the user, who may message them, and whom they blocked. */
export function ProfileSection() {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  return (
    <>
      <SectionHeading
        kicker={t('settings.profile.kicker')}
        title={t('settings.profile.title')}
        subtitle={t('settings.profile.subtitle')}
      />
      {user ? (
        <>
          <ProfileEditor user={user} />
          <DirectMessagesCard allowed={user.allowDirectMessagesFromNonFriends} />
        </>
      ) : null}
      <BlockedUsersCard />
    </>
  );
}
