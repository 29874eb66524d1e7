// The user search of the friends panel. The query and the results live in the FriendsStore, so they
// survive switching workspaces; a request runs a moment after the last keystroke, and only the
// answer to the newest request is shown.
import { friendsApi } from '../../core/api/friendsApi';
import type { UserSearchResult } from '../../core/records';
import { useFriendsStore } from '../../core/stores/friendsStore';

export const SEARCH_DELAY_MS = 240;
export const SEARCH_MIN_CHARS = 2;

let pendingTimer: ReturnType<typeof setTimeout> | undefined;
// Every change or request takes a new number; an answer whose number is no longer the newest is stale.
let newestRequest = 0;

function forgetPending(): void {
  clearTimeout(pendingTimer);
  pendingTimer = undefined;
  newestRequest += 1;
}

/** The trimmed query, or null when it is too short to search. */
function searchableQuery(text: string): string | null {
  const query = text.trim();
  return query.length >= SEARCH_MIN_CHARS ? query : null;
}

function clearResults(): void {
  const friends = useFriendsStore.getState();
  friends.setSearchResults([]);
  friends.setSearchLoading(false);
}

async function search(query: string): Promise<void> {
  const ticket = ++newestRequest;
  useFriendsStore.getState().setSearchLoading(true);
  let results: UserSearchResult[] = [];
  try {
    results = await friendsApi.search(query);
  } catch (error) {
    console.warn('[app] the user search failed', error);
  }
  // The store's query also changes without this module (sign-out resets it).
  const current = searchableQuery(useFriendsStore.getState().searchQuery);
  if (ticket !== newestRequest || current !== query) return;
  const friends = useFriendsStore.getState();
  friends.setSearchResults(results);
  friends.setSearchLoading(false);
}

/** The field changed: the request waits for the typing to pause. */
export function changeSearchText(text: string): void {
  useFriendsStore.getState().setSearchQuery(text);
  forgetPending();
  const query = searchableQuery(text);
  if (query === null) {
    clearResults();
    return;
  }
  // Loading from the first keystroke, so the previous query's results never show under this one.
  useFriendsStore.getState().setSearchLoading(true);
  pendingTimer = setTimeout(() => {
    pendingTimer = undefined;
    void search(query);
  }, SEARCH_DELAY_MS);
}

/** After a friend action: the current query again, at once, so the result rows show the new state. */
export function rerunSearch(): Promise<void> {
  forgetPending();
  const query = searchableQuery(useFriendsStore.getState().searchQuery);
  if (query === null) {
    clearResults();
    return Promise.resolve();
  }
  return search(query);
}
