import { Lock, ShieldCheck, Users } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { Button } from '../../core/ui';
import { useGroupDialogStore } from '../conversations/groupDialogStore';
import { FriendList } from './FriendList';
import { PanelSection } from './PanelSection';
import { RequestList } from './RequestLists';
import { SharedServers } from './SharedServers';
import { UserSearch } from './UserSearch';
import './FriendsPanel.css';

const ICON = { size: 16, strokeWidth: 1.75 } as const;

function NewGroupAction() {
  const { t } = useTranslation();
  return (
    <PanelSection
      kicker={t('social.conversationPanel.quickActionKicker')}
      title={t('social.conversationPanel.newGroupTitle')}
      data-testid="new-group"
    >
      <p className="friends-panel__body">{t('social.conversationPanel.newGroupBody')}</p>
      <div className="friends-panel__actions">
        <Button
          size="sm"
          variant="primary"
          icon={<Users {...ICON} />}
          onClick={() => useGroupDialogStore.getState().openCreateGroup()}
          data-testid="create-group"
        >
          {t('social.actions.createGroup')}
        </Button>
      </div>
    </PanelSection>
  );
}

function SafetyNotes() {
  const { t } = useTranslation();
  return (
    <PanelSection
      kicker={t('social.conversationPanel.safetyKicker')}
      title={t('social.conversationPanel.safetyTitle')}
    >
      <ul className="friends-panel__notes">
        <li className="friends-panel__note">
          <Lock {...ICON} aria-hidden="true" />
          <p>
            <strong>{t('social.conversationPanel.safetyPrivacyLabel')}</strong>{' '}
            {t('social.conversationPanel.safetyPrivacyBody')}
          </p>
        </li>
        <li className="friends-panel__note">
          <ShieldCheck {...ICON} aria-hidden="true" />
          <p>
            <strong>{t('social.conversationPanel.safetyModerationLabel')}</strong>{' '}
            {t('social.conversationPanel.safetyModerationBody')}
          </p>
        </li>
      </ul>
    </PanelSection>
  );
}

/**
 * The right-hand column of the friends space, top to bottom: new group, safety notes, user search,
 * requests, the shared servers of the person in the centre, and the friends themselves (the inbox
 * lists conversations only, so this is where a friend without one is found).
 */
export function FriendsPanel() {
  const { t } = useTranslation();
  return (
    <div className="friends-panel" data-testid="friends-panel">
      <header className="friends-panel__header">
        <p className="kicker">{t('social.conversationPanel.kicker')}</p>
        <h2 className="friends-panel__title">{t('social.conversationPanel.title')}</h2>
        <p className="friends-panel__subtitle">{t('social.conversationPanel.subtitle')}</p>
      </header>
      <NewGroupAction />
      <SafetyNotes />
      <UserSearch />
      <RequestList kind="incoming" />
      <RequestList kind="outgoing" />
      <SharedServers />
      <FriendList />
    </div>
  );
}
