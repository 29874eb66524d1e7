import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { friendsApi } from '../../core/api/friendsApi';
import type { UserSearchResult } from '../../core/records';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { aSearchResult } from './friends.testkit';
import { changeSearchText, rerunSearch, SEARCH_DELAY_MS } from './userSearch';

/** A search answer the test releases when it wants. */
function heldAnswer() {
  let release: (results: UserSearchResult[]) => void = () => undefined;
  const answer = new Promise<UserSearchResult[]>((resolve) => {
    release = resolve;
  });
  return { answer, release };
}

const store = () => useFriendsStore.getState();
const shownIds = () => store().searchResults.map((result) => result.userId);

beforeEach(() => {
  vi.useFakeTimers();
  useFriendsStore.getState().reset();
});

afterEach(() => {
  changeSearchText('');
  vi.useRealTimers();
});

describe('user search', () => {
  it('sends one request 240 ms after the last keystroke, with the trimmed query', async () => {
    const search = vi.spyOn(friendsApi, 'search').mockResolvedValue([aSearchResult('ana')]);
    for (const text of ['a', 'an', 'ana', ' ana ']) {
      changeSearchText(text);
      vi.advanceTimersByTime(100);
    }
    expect(search).not.toHaveBeenCalled();
    expect(store().searchLoading).toBe(true);

    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS - 100 - 1);
    expect(search).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(search).toHaveBeenCalledExactlyOnceWith('ana');
    expect(shownIds()).toEqual(['ana']);
    expect(store().searchLoading).toBe(false);
    expect(store().searchQuery).toBe(' ana ');
  });

  it('sends nothing for one character and clears what an earlier query found', async () => {
    const search = vi.spyOn(friendsApi, 'search').mockResolvedValue([aSearchResult('ana')]);
    changeSearchText('an');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    expect(shownIds()).toEqual(['ana']);

    changeSearchText(' a ');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS * 2);
    expect(search).toHaveBeenCalledTimes(1);
    expect(shownIds()).toEqual([]);
    expect(store().searchLoading).toBe(false);
  });

  it('drops an older answer to the same query that arrives after the re-run after an action', async () => {
    const before = heldAnswer();
    const after = heldAnswer();
    vi.spyOn(friendsApi, 'search')
      .mockReturnValueOnce(before.answer)
      .mockReturnValueOnce(after.answer);
    changeSearchText('ana');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    const rerun = rerunSearch();

    after.release([aSearchResult('ana', { relationshipState: 'outgoing', friendshipId: 'f1' })]);
    await rerun;
    before.release([aSearchResult('ana', { relationshipState: 'none' })]);
    await vi.advanceTimersByTimeAsync(0);
    expect(store().searchResults.map((result) => result.relationshipState)).toEqual(['outgoing']);
  });

  it('drops an answer whose query was erased while it travelled', async () => {
    const held = heldAnswer();
    vi.spyOn(friendsApi, 'search').mockReturnValue(held.answer);
    changeSearchText('ana');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    changeSearchText('');
    held.release([aSearchResult('ana')]);
    await vi.advanceTimersByTimeAsync(0);
    expect(shownIds()).toEqual([]);
    expect(store().searchLoading).toBe(false);
  });

  it('shows no results when the search fails', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(friendsApi, 'search').mockRejectedValue(new Error('503'));
    useFriendsStore.getState().setSearchResults([aSearchResult('old')]);
    changeSearchText('ana');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    expect(shownIds()).toEqual([]);
    expect(store().searchLoading).toBe(false);
  });

  it('re-runs the current query at once, and cancels a request still waiting', async () => {
    const search = vi.spyOn(friendsApi, 'search').mockResolvedValue([aSearchResult('ana')]);
    changeSearchText('ana');
    await rerunSearch();
    expect(search).toHaveBeenCalledExactlyOnceWith('ana');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    expect(search).toHaveBeenCalledTimes(1);
  });
});
