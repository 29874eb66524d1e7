// Role toggles in the member column's context menu: optimistic, one request at a time, and put back
// when the service refuses.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../../core/api/conversationApi';
import { friendsApi } from '../../core/api/friendsApi';
import { serverApi } from '../../core/api/serverApi';
import { setLanguagePreference, translate } from '../../core/i18n';
import type { PermissionName, ServerMember } from '../../core/records';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { aMember, aServer, aSummary } from '../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { useToastStore } from '../../core/stores/toastStore';
import { useWorkspaceStore } from '../../core/stores/workspaceStore';
import { apiFailure } from '../../core/testing/apiFailure.testkit';
import { settle } from '../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { click, focusOn, press } from '../../core/ui/keyboard.testkit';
import { MemberColumn } from '../../core/workspace/MemberColumn';
import { aRole } from '../permissions/roles.testkit';

const reload = vi.hoisted(() => ({ refreshServerStructure: vi.fn(() => Promise.resolve()) }));
vi.mock('../../core/stores/serverBundleLoad', () => reload);

const ME = signedInUser.id;
const roles = [
  aRole('everyone', 0, { isSystemDefault: true }),
  aRole('captain', 30, { name: 'Captain' }),
  aRole('mod', 20, { name: 'Moderator' }),
  aRole('helper', 10, { name: 'Helper' }),
];
const sailor = aMember('sailor', { displayName: 'Sailor', roleIds: ['everyone', 'helper'] });

async function setUp(ownerId: string, ownRoles: string[], granted: PermissionName[] = []) {
  const members: ServerMember[] = [
    aMember(ME, { displayName: 'Me', roleIds: ['everyone', ...ownRoles] }),
    sailor,
    aMember('bosun', { displayName: 'Bosun', roleIds: ['everyone', 'mod'] }),
    aMember('owner', { displayName: 'Owner', status: 'offline' }),
  ];
  const store = useServerStore.getState();
  store.setServers([aServer('s1', { ownerId, currentUserPermissions: granted })]);
  store.setRoles('s1', roles);
  store.setMembers('s1', members);
  store.setMemberDirectoryPage('s1', { members, nextCursor: null });
  await mountInDocument(<MemberColumn serverId="s1" />);
}

function memberRow(name: string): HTMLElement {
  return [...document.querySelectorAll<HTMLElement>('[data-testid="member-row"]')].find((row) =>
    row.textContent.includes(name),
  )!;
}

function openMenuOn(name: string) {
  act(() => {
    memberRow(name).dispatchEvent(
      new MouseEvent('contextmenu', { bubbles: true, clientX: 20, clientY: 20 }),
    );
  });
}

const entries = () =>
  [...document.querySelectorAll<HTMLElement>('[role="menuitemcheckbox"]')].map((item) => ({
    label: item.textContent,
    checked: item.getAttribute('aria-checked') === 'true',
    disabled: item.getAttribute('aria-disabled') === 'true',
  }));
const entry = (label: string) =>
  [...document.querySelectorAll<HTMLElement>('[role="menuitemcheckbox"]')].find(
    (item) => item.textContent === label,
  )!;
const sailorRoles = () =>
  useServerStore.getState().memberDirectory.s1?.find((member) => member.userId === 'sailor')
    ?.roleIds;

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  reload.refreshServerStructure.mockClear();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('member role toggles', () => {
  it('lists the roles the user may hand out, ticked where the member holds them', async () => {
    await setUp(ME, []);
    openMenuOn('Sailor');
    expect(entries()).toEqual([
      { label: 'Captain', checked: false, disabled: false },
      { label: 'Moderator', checked: false, disabled: false },
      { label: 'Helper', checked: true, disabled: false },
    ]);
  });

  it('changes the store at once, waits with every entry disabled, then reloads', async () => {
    let answer: () => void = () => undefined;
    const put = vi
      .spyOn(serverApi, 'updateMemberRoles')
      .mockReturnValue(new Promise<void>((resolve) => (answer = resolve)));
    await setUp(ME, []);
    openMenuOn('Sailor');
    click(entry('Moderator'));

    expect(put).toHaveBeenCalledWith('s1', 'sailor', ['everyone', 'helper', 'mod']);
    expect(sailorRoles()).toEqual(['everyone', 'helper', 'mod']);
    expect(entries()).toEqual([
      { label: 'Captain', checked: false, disabled: true },
      { label: 'Moderator …', checked: true, disabled: true },
      { label: 'Helper', checked: true, disabled: true },
    ]);
    click(entry('Helper'));
    expect(put).toHaveBeenCalledTimes(1);

    answer();
    await settle();
    expect(entries().every((item) => !item.disabled)).toBe(true);
    expect(reload.refreshServerStructure).toHaveBeenCalledWith('s1');
    expect(useToastStore.getState().toasts).toEqual([]);
  });

  it('puts the previous roles back, shows the fallback text and reloads when refused', async () => {
    vi.spyOn(serverApi, 'updateMemberRoles').mockRejectedValue(apiFailure(500, {}));
    await setUp(ME, []);
    openMenuOn('Sailor');
    click(entry('Helper'));
    await settle();
    expect(sailorRoles()).toEqual(['everyone', 'helper']);
    expect(entry('Helper').getAttribute('aria-checked')).toBe('true');
    expect(useToastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      'The member roles could not be updated.',
    ]);
    expect(reload.refreshServerStructure).toHaveBeenCalledWith('s1');
  });

  it.each([
    ['on the owner, for a moderator', 'owner', ['mod'], ['ManageRoles'], 'Owner'],
    ['on a peer of equal rank', 'owner', ['mod'], ['ManageRoles'], 'Bosun'],
    ['without ManageRoles', 'owner', ['captain'], [], 'Sailor'],
  ] as const)('offers no role %s', async (_name, ownerId, ownRoles, granted, target) => {
    await setUp(ownerId, [...ownRoles], [...granted]);
    openMenuOn(target);
    expect(entries()).toEqual([]);
    expect(document.querySelector('[role="menu"]')).not.toBeNull();
  });

  it('shows no menu on oneself without any role to hand out', async () => {
    await setUp('owner', [], ['ManageRoles']);
    openMenuOn('Me');
    expect(document.querySelector('[role="menu"]')).toBeNull();
  });

  it('opens from the keyboard with the context-menu key', async () => {
    await setUp('owner', ['captain'], ['ManageRoles']);
    focusOn(memberRow('Sailor'));
    press('ContextMenu');
    expect(entries().map((item) => item.label)).toEqual(['Moderator', 'Helper']);
  });
});

const item = (label: string) =>
  [...document.querySelectorAll<HTMLElement>('[role="menuitem"]')].find(
    (entry) => entry.textContent === label,
  );

describe('writing to and blocking a member', () => {
  it('offers both to others but not to bots', async () => {
    await setUp('owner', [], []);
    openMenuOn('Sailor');
    expect(item('Send message')).toBeDefined();
    expect(item('Block')).toBeDefined();
    unmountAll();

    useServerStore
      .getState()
      .setMembers('s1', [aMember('bot', { displayName: 'Bot', isBot: true })]);
    useServerStore.getState().setMemberDirectoryPage('s1', {
      members: [aMember('bot', { displayName: 'Bot', isBot: true })],
      nextCursor: null,
    });
    await mountInDocument(<MemberColumn serverId="s1" />);
    openMenuOn('Bot');
    expect(document.querySelector('[role="menu"]')).toBeNull();
  });

  it('opens the direct conversation, made by the service, in the friends space', async () => {
    const made = vi
      .spyOn(conversationApi, 'createDirectConversation')
      .mockResolvedValue(aSummary({ id: 'dm-1' }));
    await setUp('owner', [], []);
    openMenuOn('Sailor');
    click(item('Send message')!);
    await settle();
    expect(made).toHaveBeenCalledWith('sailor');
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'friends',
      selectedConversationId: 'dm-1',
    });
    expect(document.querySelector('[role="menu"]')).toBeNull();
  });

  it('tells a refused conversation and stays where it was', async () => {
    vi.spyOn(conversationApi, 'createDirectConversation').mockRejectedValue(apiFailure(500, {}));
    await setUp('owner', [], []);
    openMenuOn('Sailor');
    click(item('Send message')!);
    await settle();
    expect(useWorkspaceStore.getState().activeWorkspace).toBe('server');
    expect(useToastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      translate('social.directMessageOpenFailed'),
    ]);
  });

  it('blocks, then offers to remove the block once the overview lists it', async () => {
    const block = vi.spyOn(friendsApi, 'blockUser').mockResolvedValue(undefined);
    vi.spyOn(friendsApi, 'getOverview').mockResolvedValue({
      friends: [],
      incomingRequests: [],
      outgoingRequests: [],
      blockedByUsers: [],
      blockedUsers: [
        {
          userId: 'sailor',
          username: 'sailor',
          displayName: 'Sailor',
          avatarUrl: null,
          blockedAt: '2026-01-01T00:00:00Z',
        },
      ],
    });
    await setUp('owner', [], []);
    openMenuOn('Sailor');
    click(item('Block')!);
    await settle();
    expect(block).toHaveBeenCalledWith('sailor');
    expect(useToastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      'Sailor blocked',
    ]);
    openMenuOn('Sailor');
    expect(item('Remove block')).toBeDefined();
  });
});
