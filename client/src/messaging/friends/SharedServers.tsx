import { UserMinus } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { Contact } from '../../core/records';
import { Avatar } from '../../core/ui';
import { ActionButton } from './ActionButton';
import { removeFriend } from './friendActions';
import { PanelSection } from './PanelSection';
import { useSelectedContact } from './useSelectedContact';

function ServerCards({ contact }: { contact: Contact }) {
  const { t, formatNumber } = useTranslation();
  if (contact.sharedServers.length === 0)
    return (
      <p className="friends-panel__state" data-testid="shared-servers-empty">
        {t(
          contact.isFriend
            ? 'social.conversationPanel.noSharedServerFriend'
            : 'social.conversationPanel.noSharedServerUser',
        )}
      </p>
    );
  return (
    <ul className="friends-panel__rows">
      {contact.sharedServers.map((server) => (
        <li key={server.id} className="shared-server" data-testid="shared-server">
          <Avatar
            id={server.id}
            name={server.name}
            imageUrl={server.iconUrl}
            size="sm"
            shape="rounded"
          />
          <div className="shared-server__text">
            <span className="shared-server__name" title={server.name}>
              {server.name}
            </span>
            <span className="shared-server__members">
              {t('social.conversationPanel.sharedServerMembers', {
                count: formatNumber(server.memberCount),
              })}
            </span>
          </div>
        </li>
      ))}
    </ul>
  );
}

/** The servers one shares with the person in the centre, and ending the friendship. */
export function SharedServers() {
  const { t } = useTranslation();
  const contact = useSelectedContact();
  if (!contact) return null;
  return (
    <PanelSection
      kicker={t('social.conversationPanel.selectedKicker')}
      title={t('social.conversationPanel.sharedServersTitle')}
      data-testid="shared-servers"
    >
      {contact.isFriend ? (
        <div className="friends-panel__actions">
          <ActionButton
            variant="danger"
            icon={<UserMinus size={14} strokeWidth={1.75} />}
            label={t('social.actions.removeFriend')}
            runningLabel={t('social.actions.removingFriend')}
            onRun={() => removeFriend(contact.userId)}
            data-testid="remove-friend"
          />
        </div>
      ) : null}
      <ServerCards contact={contact} />
    </PanelSection>
  );
}
