import { useTranslation } from '../../core/i18n';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { TextField } from '../../core/ui';
import { PanelSection } from './PanelSection';
import { PersonRow } from './PersonRow';
import { PersonSkeleton } from './PersonSkeleton';
import { PresenceLabel } from './PresenceLabel';
import { SearchResultActions } from './SearchResultActions';
import { changeSearchText, SEARCH_MIN_CHARS } from './userSearch';

function SearchResults() {
  const { t } = useTranslation();
  const loading = useFriendsStore((state) => state.searchLoading);
  const results = useFriendsStore((state) => state.searchResults);

  if (loading)
    return (
      <div data-testid="search-loading">
        <p className="friends-panel__state">{t('social.search.loading')}</p>
        <PersonSkeleton />
      </div>
    );
  if (results.length === 0)
    return (
      <p className="friends-panel__state" data-testid="search-empty">
        {t('social.search.noResults')}
      </p>
    );
  return (
    <ul className="friends-panel__rows" data-testid="search-results">
      {results.map((result) => (
        <PersonRow
          key={result.userId}
          person={result}
          presence={result.status}
          meta={<PresenceLabel presence={result.status} />}
          actions={<SearchResultActions result={result} />}
          data-testid="search-result"
        />
      ))}
    </ul>
  );
}

/** Finds people by name and offers what one can do with each. */
export function UserSearch() {
  const { t } = useTranslation();
  const text = useFriendsStore((state) => state.searchQuery);
  const searchable = text.trim().length >= SEARCH_MIN_CHARS;

  return (
    <PanelSection
      kicker={t('social.conversationPanel.findUserKicker')}
      title={t('social.conversationPanel.findUserTitle')}
      data-testid="user-search"
    >
      <TextField
        type="search"
        label={t('social.search.aria')}
        placeholder={t('social.search.placeholder')}
        value={text}
        onValueChange={changeSearchText}
        hint={searchable ? undefined : t('social.search.minChars')}
        autoComplete="off"
      />
      <div aria-live="polite">{searchable ? <SearchResults /> : null}</div>
    </PanelSection>
  );
}
