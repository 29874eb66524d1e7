import { useTranslation } from '../i18n';
import { useFriendsStore } from '../stores/friendsStore';
import { Avatar, EmptyState } from '../ui';
import './SocialList.css';

/** The user's friends with their presence. */
export function FriendsList() {
  const { t, formatNumber } = useTranslation();
  const friends = useFriendsStore((state) => state.friends);
  const online = friends.filter((friend) => friend.status !== 'offline').length;

  return (
    <section className="social-list">
      <header className="social-list__header">
        <p className="kicker">{t('social.friendsSidebar.kicker')}</p>
        <h2 className="social-list__title">{t('social.friendsSidebar.title')}</h2>
        <p className="social-list__subtitle">
          {t('social.friendsSidebar.subtitle', {
            count: formatNumber(friends.length),
            onlineCount: formatNumber(online),
          })}
        </p>
      </header>
      {friends.length === 0 ? (
        <EmptyState
          className="workspace__placeholder"
          title={t('social.friendsSidebar.noFriendsTitle')}
          body={t('social.friendsSidebar.emptySubtitle')}
        />
      ) : (
        <ul className="social-list__rows">
          {friends.map((friend) => (
            <li key={friend.userId} className="social-list__friend">
              <Avatar
                id={friend.userId}
                name={friend.displayName}
                imageUrl={friend.avatarUrl}
                size="sm"
                presence={friend.status}
              />
              <span className="social-list__name" title={friend.displayName}>
                {friend.displayName}
              </span>
              <span className="social-list__handle">@{friend.username}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
