// The left column of the friends workspace: every conversation, newest first, with a search and a
// filter by kind.
import { useMemo, useState } from 'react';
import { Search } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import { useAuthStore } from '../../../core/stores/authStore';
import { orderConversationSummaries } from '../../../core/stores/conversationOrder';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useNotificationStore } from '../../../core/stores/notificationStore';
import { useVoiceStore } from '../../../core/stores/voiceStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { EmptyState, Tabs } from '../../../core/ui';
import type { TabItem } from '../../../core/ui';
import { conversationTitle } from '../../../core/workspace/conversationTitle';
import { DraftContactRow } from './DraftContactRow';
import { InboxRow } from './InboxRow';
import { matchesQuery, passesFilter, unreadByConversation } from './inboxRules';
import type { InboxFilter } from './inboxRules';
import './ConversationInbox.css';

function selectConversation(conversationId: string): void {
  useWorkspaceStore.getState().setSelectedConversationId(conversationId);
}

export function ConversationInbox() {
  const { t, lowerCase, formatNumber } = useTranslation();
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<InboxFilter>('all');
  const summaries = useConversationStore((state) => state.summaries);
  const ownId = useAuthStore((state) => state.user?.id);
  const selectedId = useWorkspaceStore((state) => state.selectedConversationId);
  const draft = useWorkspaceStore((state) => state.selectedDirectContact);
  const notifications = useNotificationStore((state) => state.notifications);
  const voiceLists = useVoiceStore((state) => state.conversationParticipants);

  const fallbacks = useMemo(
    () => ({ direct: t('social.inbox.directFallback'), group: t('social.inbox.groupFallback') }),
    [t],
  );
  const entries = useMemo(
    () =>
      orderConversationSummaries(Object.values(summaries)).map((summary) => ({
        summary,
        title: conversationTitle(summary, ownId, fallbacks),
      })),
    [summaries, ownId, fallbacks],
  );
  const shown = entries.filter(
    ({ summary, title }) =>
      passesFilter(summary, filter) && matchesQuery(summary, title, query, lowerCase),
  );
  const unread = useMemo(() => unreadByConversation(notifications), [notifications]);
  const inVoice = (conversationId: string) => voiceLists[conversationId]?.length ?? 0;
  const activeCount = entries.filter(({ summary }) => inVoice(summary.id) > 0).length;

  const filters: TabItem<InboxFilter>[] = [
    { value: 'all', label: t('social.inbox.filter.all') },
    { value: 'direct', label: t('social.inbox.filter.direct') },
    { value: 'group', label: t('social.inbox.filter.group') },
  ];

  return (
    <section className="inbox" data-testid="conversation-inbox">
      <header className="inbox__header">
        <p className="kicker">{t('social.inbox.kicker')}</p>
        <h2 className="inbox__title">{t('social.inbox.title')}</h2>
        <p className="inbox__subtitle" data-testid="inbox-subtitle">
          {entries.length === 0
            ? t('social.inbox.emptySubtitle')
            : t('social.inbox.subtitle', {
                count: formatNumber(entries.length),
                activeCount: formatNumber(activeCount),
              })}
        </p>
        <label className="inbox__search">
          <Search className="inbox__search-icon" aria-hidden="true" />
          <input
            type="search"
            className="field__control inbox__search-input"
            aria-label={t('social.inbox.searchAria')}
            placeholder={t('social.inbox.searchPlaceholder')}
            value={query}
            spellCheck={false}
            onChange={(event) => {
              setQuery(event.target.value);
            }}
          />
        </label>
      </header>
      <Tabs
        className="inbox__filters"
        label={t('social.inbox.title')}
        items={filters}
        value={filter}
        onValueChange={setFilter}
      >
        <div className="inbox__rows">
          {draft && selectedId === null ? <DraftContactRow contact={draft} /> : null}
          {shown.map(({ summary, title }) => (
            <InboxRow
              key={summary.id}
              summary={summary}
              title={title}
              selected={summary.id === selectedId}
              unread={unread.get(summary.id) ?? 0}
              inVoice={inVoice(summary.id)}
              onSelect={selectConversation}
            />
          ))}
          {shown.length === 0 ? (
            <EmptyState
              className="inbox__empty"
              title={
                entries.length > 0
                  ? t('social.inbox.noResultsTitle')
                  : t('social.inbox.noConversationsTitle')
              }
              body={
                entries.length > 0
                  ? t('social.inbox.noResultsBody')
                  : t('social.inbox.noConversationsBody')
              }
            />
          ) : null}
        </div>
      </Tabs>
    </section>
  );
}
