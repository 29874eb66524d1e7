import { useMemo } from 'react';
import { useTranslation } from '../../core/i18n';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { useServerStore } from '../../core/stores/serverStore';
import { Avatar, ListRow } from '../../core/ui';
import { openDirectMessage } from '../../core/workspace/navigation';
import { friendContacts } from './contacts';
import { PanelSection } from './PanelSection';
import { PersonSkeleton } from './PersonSkeleton';
import { useSelectedContact } from './useSelectedContact';

/** The user's friends, present ones first; a friend's row opens the direct message with them. */
export function FriendList() {
  const { t, formatNumber } = useTranslation();
  const friends = useFriendsStore((state) => state.friends);
  const loaded = useFriendsStore((state) => state.overviewLoaded);
  const servers = useServerStore((state) => state.servers);
  const members = useServerStore((state) => state.members);
  const selectedId = useSelectedContact()?.userId;
  const contacts = useMemo(
    () => friendContacts(friends, servers, members),
    [friends, servers, members],
  );
  const online = contacts.filter((contact) => contact.status !== 'offline').length;

  return (
    <PanelSection
      kicker={t('social.friendsSidebar.title')}
      title={t('social.friendsSidebar.subtitle', {
        count: formatNumber(contacts.length),
        onlineCount: formatNumber(online),
      })}
      data-testid="friend-list"
    >
      {!loaded ? (
        <PersonSkeleton rows={3} />
      ) : contacts.length === 0 ? (
        <div className="friends-panel__empty">
          <p className="friends-panel__empty-title">{t('social.friendsSidebar.noFriendsTitle')}</p>
          <p className="friends-panel__state">{t('social.friendsSidebar.emptySubtitle')}</p>
        </div>
      ) : (
        <div className="friends-panel__friends">
          {contacts.map((contact) => (
            <ListRow
              key={contact.userId}
              label={contact.displayName}
              description={contact.sharedServerLabel}
              selected={contact.userId === selectedId}
              dimmed={contact.status === 'offline'}
              leading={
                <Avatar
                  id={contact.userId}
                  name={contact.displayName}
                  imageUrl={contact.avatarUrl}
                  size="sm"
                  presence={contact.status}
                />
              }
              onClick={() => openDirectMessage(contact)}
              data-testid="friend-row"
            />
          ))}
        </div>
      )}
    </PanelSection>
  );
}
