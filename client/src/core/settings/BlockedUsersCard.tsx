import { UserX } from 'lucide-react';
import { ActionButton } from '../../messaging/friends/ActionButton';
import { unblockUser } from '../../messaging/friends/friendActions';
import { PersonRow } from '../../messaging/friends/PersonRow';
import { translate, useTranslation } from '../i18n';
import { useFriendsStore } from '../stores/friendsStore';
import { Badge, Card } from '../ui';

function unblockFromSettings(userId: string): Promise<boolean> {
  return unblockUser(userId, {
    success: translate('settings.toast.unblockSuccess'),
    failure: 'settings.toast.unblockFailed',
  });
}

/** The people the user blocked, each with the way back. */
export function BlockedUsersCard() {
  const { t, formatDate } = useTranslation();
  const blocked = useFriendsStore((state) => state.blockedUsers);

  return (
    <Card
      title={t('settings.profile.blockedTitle')}
      description={t('settings.profile.blockedSubtitle')}
      icon={<UserX size={18} strokeWidth={1.75} />}
      badge={<Badge>{t('common.peopleCount', { count: blocked.length })}</Badge>}
      data-testid="blocked-users"
    >
      {blocked.length === 0 ? (
        <p className="profile-blocked__empty">{t('settings.profile.blockedEmpty')}</p>
      ) : (
        <ul className="profile-blocked">
          {blocked.map((user) => (
            <PersonRow
              key={user.userId}
              person={user}
              meta={t('settings.profile.blockedAt', { date: formatDate(user.blockedAt) })}
              actions={
                <ActionButton
                  label={t('settings.profile.unblock')}
                  runningLabel={t('settings.profile.unblocking')}
                  onRun={() => unblockFromSettings(user.userId)}
                  data-testid="blocked-unblock"
                />
              }
              data-testid="blocked-user"
            />
          ))}
        </ul>
      )}
    </Card>
  );
}
