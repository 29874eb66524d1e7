import { FriendsPanel } from '../../messaging/friends/FriendsPanel';
import { useTranslation } from '../i18n';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { EmptyState } from '../ui';
import { ConversationList } from './ConversationList';
import { SidebarColumn } from './SidebarColumn';

/** The home space: conversations, the one selected, and the friends panel. */
export function FriendsColumns() {
  const { t } = useTranslation();
  const selected = useWorkspaceStore(
    (state) => state.selectedConversationId ?? state.selectedDirectContact?.userId ?? null,
  );
  return (
    <>
      <aside
        className="workspace__column workspace__column--side"
        data-testid="conversation-column"
      >
        <ConversationList />
      </aside>
      <main className="workspace__column workspace__column--centre" data-testid="centre-column">
        <EmptyState
          className="workspace__placeholder"
          kicker={t('social.conversationCenter.kicker')}
          title={
            selected === null
              ? t('social.conversationCenter.emptyTitle')
              : t('social.conversationCenter.title')
          }
        />
      </main>
      <SidebarColumn testId="friends-column">
        <FriendsPanel />
      </SidebarColumn>
    </>
  );
}
