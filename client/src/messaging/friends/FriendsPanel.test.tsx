import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { friendsApi } from '../../core/api/friendsApi';
import { setLanguagePreference } from '../../core/i18n';
import type { UserSearchResult } from '../../core/records';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { useConversationStore } from '../../core/stores/conversationStore';
import { aMember, aServer, aSummary } from '../../core/stores/fixtures.testkit';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { useWorkspaceStore } from '../../core/stores/workspaceStore';
import { settle } from '../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { click } from '../../core/ui/keyboard.testkit';
import { useGroupDialogStore } from '../conversations/groupDialogStore';
import { aFriend, anOverview, aRequest, aSearchResult } from './friends.testkit';
import { FriendsPanel } from './FriendsPanel';

const byTestId = (id: string, scope: ParentNode = document) => [
  ...scope.querySelectorAll<HTMLElement>(`[data-testid="${id}"]`),
];
const one = (id: string, scope: ParentNode = document): HTMLElement => {
  const [element] = byTestId(id, scope);
  if (!element) throw new Error(`no element with data-testid ${id}`);
  return element;
};
const texts = (elements: HTMLElement[]) => elements.map((element) => element.textContent);

function showResults(results: UserSearchResult[]) {
  act(() => {
    useFriendsStore.getState().setSearchQuery('ana');
    useFriendsStore.getState().setSearchResults(results);
  });
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useFriendsStore.getState().applyOverview(anOverview());
});

afterEach(() => {
  unmountAll();
});

describe('friends panel', () => {
  it('hints at two characters until the query is long enough', async () => {
    await mountInDocument(<FriendsPanel />);
    expect(one('user-search').textContent).toContain('Type at least 2 characters to search.');
    expect(byTestId('search-empty')).toEqual([]);

    showResults([]);
    expect(one('user-search').textContent).not.toContain('at least 2 characters');
    expect(one('search-empty').textContent).toBe('No users found.');
  });

  it.each([
    ['friends with a known conversation', { relationshipState: 'friends' }, 'dm', ['Open']],
    ['friends without one', { relationshipState: 'friends' }, null, ['Start a message']],
    ['blocked', { relationshipState: 'blocked' }, null, ['Blocked']],
    ['none', { relationshipState: 'none' }, null, ['Send request']],
    ['rejected', { relationshipState: 'rejected' }, null, ['Send request']],
    [
      'incoming',
      { relationshipState: 'incoming', friendshipId: 'f1' },
      null,
      ['Accept', 'Decline'],
    ],
    ['outgoing', { relationshipState: 'outgoing', friendshipId: 'f1' }, null, ['Withdraw']],
  ] as const)('offers a result that is %s: %j', async (_name, fields, conversation, labels) => {
    if (conversation)
      useConversationStore
        .getState()
        .setConversationSummaries([
          aSummary({ id: conversation, members: [{ ...aMember('ana'), isOwner: false }] }),
        ]);
    await mountInDocument(<FriendsPanel />);
    showResults([aSearchResult('ana', fields)]);
    const row = one('search-result');
    expect(row.textContent).toContain('@ana');
    expect(row.textContent).toContain('Online');
    expect(texts([...row.querySelectorAll<HTMLElement>('.person-row__actions > *')])).toEqual(
      labels,
    );
  });

  it('a running button shows its running label and ignores presses until the request ends', async () => {
    let finish: () => void = () => undefined;
    const send = vi.spyOn(friendsApi, 'sendRequest').mockReturnValue(
      new Promise((resolve) => {
        finish = () => resolve(undefined);
      }),
    );
    vi.spyOn(friendsApi, 'getOverview').mockResolvedValue(anOverview());
    vi.spyOn(friendsApi, 'search').mockResolvedValue([
      aSearchResult('ana', { relationshipState: 'outgoing', friendshipId: 'f1' }),
    ]);
    await mountInDocument(<FriendsPanel />);
    showResults([aSearchResult('ana')]);

    click(one('search-send-request'));
    click(one('search-send-request'));
    expect(send).toHaveBeenCalledOnce();
    expect(one('search-send-request').textContent).toBe('Sending...');
    expect(one('search-send-request').getAttribute('aria-disabled')).toBe('true');

    finish();
    await settle();
    expect(texts(byTestId('search-withdraw'))).toEqual(['Withdraw']);
  });

  it('lists requests only when there are some, with presence and time', async () => {
    await mountInDocument(<FriendsPanel />);
    expect(byTestId('incoming-requests')).toEqual([]);
    expect(byTestId('outgoing-requests')).toEqual([]);

    act(() => {
      useFriendsStore.getState().applyOverview(
        anOverview({
          incomingRequests: [aRequest('f1', 'ana'), aRequest('f2', 'bo')],
          outgoingRequests: [aRequest('f3', 'cem')],
        }),
      );
    });
    const incoming = one('incoming-requests');
    expect(incoming.textContent).toContain('2 pending requests');
    const [first] = byTestId('incoming-request', incoming);
    expect(first?.querySelector('.person-row__text')?.textContent).toMatch(
      /^Name ana@anaOnline \/ Mar 4, \d\d:05/,
    );
    expect(first?.querySelector('.person-row__actions')?.textContent).toBe('AcceptDecline');
    const outgoing = one('outgoing-requests');
    expect(outgoing.textContent).toContain('1 sent requests');
    expect(one('outgoing-request', outgoing).textContent).toContain('PendingWithdraw');
  });

  it('accepting from the list opens the direct message with the new friend', async () => {
    useFriendsStore
      .getState()
      .applyOverview(anOverview({ incomingRequests: [aRequest('f1', 'ana')] }));
    const accept = vi.spyOn(friendsApi, 'acceptRequest').mockResolvedValue(undefined);
    vi.spyOn(friendsApi, 'getOverview').mockResolvedValue(
      anOverview({ friends: [aFriend('ana', { directConversationId: 'dm-ana' })] }),
    );
    await mountInDocument(<FriendsPanel />);
    click(one('request-accept'));
    await settle();
    expect(accept).toHaveBeenCalledExactlyOnceWith('f1');
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('dm-ana');
    expect(byTestId('incoming-requests')).toEqual([]);
  });

  it('the quick action opens the group dialog', async () => {
    await mountInDocument(<FriendsPanel />);
    click(one('create-group'));
    expect(useGroupDialogStore.getState().dialog).toEqual({ kind: 'create' });
  });
});

describe('shared servers of the person in the centre', () => {
  beforeEach(() => {
    useServerStore
      .getState()
      .setServers([
        aServer('s1', { name: 'Reef', memberCount: 12 }),
        aServer('s2', { name: 'Harbor', memberCount: 3 }),
      ]);
    useServerStore.getState().setMembers('s1', [aMember('ana')]);
    useServerStore.getState().setMembers('s2', [aMember('ana')]);
  });

  it('shows nothing while nobody is selected', async () => {
    await mountInDocument(<FriendsPanel />);
    expect(byTestId('shared-servers')).toEqual([]);
  });

  it('takes the other member of the shown direct conversation, and offers removing a friend', async () => {
    useFriendsStore.getState().applyOverview(anOverview({ friends: [aFriend('ana')] }));
    useConversationStore.getState().setConversationSummaries([
      aSummary({
        id: 'dm',
        members: [
          { ...aMember('me'), isOwner: false },
          { ...aMember('ana'), isOwner: false },
        ],
      }),
    ]);
    useWorkspaceStore.getState().setSelectedConversationId('dm');
    await mountInDocument(<FriendsPanel />);
    const section = one('shared-servers');
    expect(
      byTestId('shared-server', section).map(
        (card) => card.querySelector('.shared-server__text')?.textContent,
      ),
    ).toEqual(['Harbor3 members', 'Reef12 members']);
    expect(one('remove-friend', section).textContent).toBe('Remove friend');
  });

  it('a draft contact who shares nothing and is no friend gets the stranger text', async () => {
    useWorkspaceStore.getState().setSelectedDirectContact({
      userId: 'zed',
      username: 'zed',
      displayName: 'Zed',
      avatarUrl: null,
      status: 'online',
      directConversationId: null,
      friendsSince: null,
      isFriend: false,
      sharedServers: [],
      sharedServerLabel: 'Ortak sunucu yok',
    });
    await mountInDocument(<FriendsPanel />);
    const section = one('shared-servers');
    expect(one('shared-servers-empty', section).textContent).toBe(
      'You have no servers in common with this person.',
    );
    expect(byTestId('remove-friend', section)).toEqual([]);
  });
});

describe('friends', () => {
  it('lists friends present first, and a row opens the direct message', async () => {
    useFriendsStore.getState().applyOverview(
      anOverview({
        friends: [
          aFriend('bo', { displayName: 'Bo', status: 'offline' }),
          aFriend('ana', { displayName: 'Ana', status: 'idle', directConversationId: 'dm-ana' }),
        ],
      }),
    );
    await mountInDocument(<FriendsPanel />);
    expect(one('friend-list').textContent).toContain('2 friends • 1 online');
    const rows = byTestId('friend-row');
    expect(rows.map((row) => row.querySelector('.list-row__label')?.textContent)).toEqual([
      'Ana',
      'Bo',
    ]);
    click(one('friend-row'));
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('dm-ana');
  });

  it('says so when there are none', async () => {
    await mountInDocument(<FriendsPanel />);
    expect(one('friend-list').textContent).toContain('No friends yet');
  });
});
