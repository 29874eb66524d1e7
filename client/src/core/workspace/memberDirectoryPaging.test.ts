import { beforeEach, describe, expect, it, vi } from 'vitest';
import { serverApi } from '../api/serverApi';
import { setLanguagePreference } from '../i18n';
import { aMember } from '../stores/fixtures.testkit';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { loadMoreMembers } from './memberDirectoryPaging';

beforeEach(() => {
  setLanguagePreference('en');
  useServerStore.getState().reset();
  useToastStore.setState({ toasts: [] });
  useServerStore.getState().setMemberDirectoryPage('s1', {
    members: [aMember('a')],
    nextCursor: 'c1',
  });
});

describe('member directory paging', () => {
  it('appends the next page and asks with its cursor', async () => {
    const page = vi
      .spyOn(serverApi, 'getMemberDirectoryPage')
      .mockResolvedValue({ members: [aMember('b')], nextCursor: null });
    await loadMoreMembers('s1');
    expect(page).toHaveBeenCalledWith('s1', { cursor: 'c1' });
    const state = useServerStore.getState();
    expect(state.memberDirectory.s1?.map((member) => member.userId)).toEqual(['a', 'b']);
    expect(state.memberDirectoryState.s1).toEqual({ nextCursor: null, loading: false });
  });

  it.each([
    ['there is no next page', { nextCursor: null, loading: false }],
    ['a page is already loading', { nextCursor: 'c1', loading: true }],
  ])('asks nothing when %s', async (_case, paging) => {
    useServerStore.setState({ memberDirectoryState: { s1: paging } });
    const page = vi.spyOn(serverApi, 'getMemberDirectoryPage');
    await loadMoreMembers('s1');
    expect(page).not.toHaveBeenCalled();
  });

  it('keeps the list and the cursor on failure, clears the flag and says so', async () => {
    vi.spyOn(serverApi, 'getMemberDirectoryPage').mockRejectedValue(new Error('offline'));
    await loadMoreMembers('s1');
    const state = useServerStore.getState();
    expect(state.memberDirectory.s1?.map((member) => member.userId)).toEqual(['a']);
    expect(state.memberDirectoryState.s1).toEqual({ nextCursor: 'c1', loading: false });
    expect(useToastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      'The member directory could not be loaded.',
    ]);
  });
});
