import { useMemo } from 'react';
import { useTranslation } from '../i18n';
import { useAuthStore } from '../stores/authStore';
import { orderConversationSummaries } from '../stores/conversationOrder';
import { useConversationStore } from '../stores/conversationStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { Avatar, EmptyState, ListRow } from '../ui';
import { conversationTitle } from './conversationTitle';
import './SocialList.css';

/** The conversations of the home space, newest first. */
export function ConversationList() {
  const { t } = useTranslation();
  const summaries = useConversationStore((state) => state.summaries);
  const selectedId = useWorkspaceStore((state) => state.selectedConversationId);
  const ownId = useAuthStore((state) => state.user?.id);
  const ordered = useMemo(() => orderConversationSummaries(Object.values(summaries)), [summaries]);

  return (
    <section className="social-list">
      <header className="social-list__header">
        <p className="kicker">{t('social.inbox.kicker')}</p>
        <h2 className="social-list__title">{t('social.inbox.title')}</h2>
      </header>
      {ordered.length === 0 ? (
        <EmptyState
          className="workspace__placeholder"
          title={t('social.inbox.noConversationsTitle')}
          body={t('social.inbox.emptySubtitle')}
        />
      ) : (
        <div className="social-list__rows">
          {ordered.map((summary) => {
            const fallback =
              summary.type === 'group'
                ? t('social.inbox.groupFallback')
                : t('social.inbox.directFallback');
            const title = conversationTitle(summary, ownId) ?? fallback;
            return (
              <ListRow
                key={summary.id}
                label={title}
                description={
                  summary.type === 'group'
                    ? t('social.inbox.groupLabel')
                    : t('social.inbox.directLabel')
                }
                selected={summary.id === selectedId}
                leading={<Avatar id={summary.id} name={title} size="sm" />}
                onClick={() => {
                  useWorkspaceStore.getState().setSelectedConversationId(summary.id);
                }}
              />
            );
          })}
        </div>
      )}
    </section>
  );
}
