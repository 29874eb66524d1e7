// The people dialog and the rename dialog: what they offer, what they send, and that a failure keeps
// them open with what the user chose.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../../../core/api/conversationApi';
import { setLanguagePreference } from '../../../core/i18n';
import { signedInUser } from '../../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../../core/stores/authStore';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { aMember, aServer, aSummary } from '../../../core/stores/fixtures.testkit';
import { useFriendsStore } from '../../../core/stores/friendsStore';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useServerStore } from '../../../core/stores/serverStore';
import { useToastStore } from '../../../core/stores/toastStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { apiFailure } from '../../../core/testing/apiFailure.testkit';
import { settle, typeInto } from '../../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { click, press } from '../../../core/ui/keyboard.testkit';
import { aFriend, anOverview } from '../../friends/friends.testkit';
import { aConversationMember } from '../conversation.testkit';
import { useGroupDialogStore } from '../groupDialogStore';
import { GroupDialog } from './GroupDialog';
import { RenameGroupDialog } from './RenameGroupDialog';

const me = aConversationMember('me', { displayName: 'Ada', isOwner: true });
const direct = aSummary({ id: 'dm', members: [me, aConversationMember('bo')] });
const group = aSummary({ id: 'g1', type: 'group', name: 'Crew', members: [me] });

function dialog(testId: string): HTMLElement | null {
  return document.querySelector(`[data-testid="${testId}"]`);
}

function pickerRows(): string[] {
  return [...document.querySelectorAll('.friend-picker .checkbox__text')].map(
    (row) => row.textContent,
  );
}

function pick(displayName: string): void {
  const box = [...document.querySelectorAll<HTMLInputElement>('.friend-picker input')].find(
    (input) => input.closest('li')?.textContent.includes(displayName),
  );
  if (!box) throw new Error(`no friend ${displayName}`);
  click(box);
}

function nameField(): HTMLInputElement {
  const field = dialog('group-dialog')?.querySelector<HTMLInputElement>(
    'input:not([type="checkbox"])',
  );
  if (!field) throw new Error('no name field');
  return field;
}

function confirmButton(): HTMLButtonElement {
  const button = dialog('group-dialog-confirm');
  if (!(button instanceof HTMLButtonElement)) throw new Error('no confirm button');
  return button;
}

function toasts(): string[][] {
  return useToastStore.getState().toasts.map((toast) => [toast.type, toast.message]);
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useServerStore.getState().setServers([aServer('s1', { name: 'Harbor' })]);
  useServerStore.setState({ members: { s1: [aMember('bo')] } });
  useFriendsStore.getState().applyOverview(
    anOverview({
      friends: [
        aFriend('cy', { displayName: 'cyan' }),
        aFriend('bo', { displayName: 'Bora' }),
        aFriend('al', { displayName: 'Alp' }),
      ],
    }),
  );
  useConversationStore.getState().setConversationSummaries([direct, group]);
  vi.spyOn(conversationApi, 'getVoiceParticipants').mockResolvedValue([]);
});

afterEach(() => {
  unmountAll();
});

describe('creating a group', () => {
  beforeEach(async () => {
    await mountInDocument(<GroupDialog />);
    act(() => {
      useGroupDialogStore.getState().openCreateGroup();
    });
  });

  it('lists every friend by name with the shared servers, and needs one picked', () => {
    expect(dialog('group-dialog')?.textContent).toContain('Create a new group');
    expect(pickerRows()).toEqual([
      'Alp@al · Ortak sunucu yok',
      'Bora@bo · Harbor',
      'cyan@cy · Ortak sunucu yok',
    ]);
    expect(confirmButton().disabled).toBe(true);
    pick('Bora');
    expect(confirmButton().disabled).toBe(false);
    expect(dialog('group-dialog-count')?.textContent).toBe('1 selected');
  });

  it('creates it, shows it and closes', async () => {
    const created = aSummary({ id: 'g9', type: 'group' });
    const create = vi.spyOn(conversationApi, 'createGroupConversation').mockResolvedValue(created);
    pick('Bora');
    pick('cyan');
    await typeInto(nameField(), '  Night crew  ');
    click(confirmButton());
    await settle();
    expect(create).toHaveBeenCalledExactlyOnceWith({
      memberUserIds: ['bo', 'cy'],
      name: 'Night crew',
    });
    expect(useConversationStore.getState().summaries.g9).toEqual(created);
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'friends',
      selectedConversationId: 'g9',
    });
    expect(conversationApi.getVoiceParticipants).toHaveBeenCalledWith('g9');
    expect(useGroupDialogStore.getState().dialog).toBeNull();
    expect(toasts()).toEqual([['success', 'Group created']]);
  });

  it('stays open while saving and after a failure, with the picks kept', async () => {
    let fail: (error: unknown) => void = () => undefined;
    const create = vi.spyOn(conversationApi, 'createGroupConversation').mockReturnValue(
      new Promise((_, reject) => {
        fail = reject;
      }),
    );
    pick('Alp');
    await typeInto(nameField(), '   ');
    click(confirmButton());
    expect(confirmButton().textContent).toBe('Saving...');
    press('Escape');
    expect(useGroupDialogStore.getState().dialog).not.toBeNull();

    await act(async () => {
      fail(apiFailure(500, {}));
      await Promise.resolve();
    });
    await settle();
    expect(create).toHaveBeenCalledExactlyOnceWith({ memberUserIds: ['al'] });
    expect(toasts()).toEqual([['error', 'The group could not be created.']]);
    expect(useGroupDialogStore.getState().dialog).not.toBeNull();
    expect(dialog('group-dialog-count')?.textContent).toBe('1 selected');
  });
});

describe('adding people', () => {
  async function openFor(conversationId: string) {
    await mountInDocument(<GroupDialog />);
    act(() => {
      useGroupDialogStore.getState().openAddPeople(conversationId);
    });
  }

  it('turns a direct conversation into a new group and shows that one', async () => {
    const upgraded = aSummary({ id: 'g-new', type: 'group' });
    const add = vi.spyOn(conversationApi, 'addMembers').mockResolvedValue(upgraded);
    await openFor('dm');
    expect(dialog('group-dialog')?.textContent).toContain('Turn into a group');
    expect(pickerRows().map((row) => row.split('@')[0])).toEqual(['Alp', 'cyan']);
    expect(nameField().value).toBe('');
    pick('cyan');
    click(confirmButton());
    await settle();
    expect(add).toHaveBeenCalledExactlyOnceWith('dm', { userIds: ['cy'] });
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('g-new');
    expect(toasts()).toEqual([['success', 'The direct conversation is now a group']]);
  });

  it('starts a group with its name and keeps the dialog on failure', async () => {
    vi.spyOn(conversationApi, 'addMembers').mockRejectedValue(new Error('down'));
    await openFor('g1');
    expect(dialog('group-dialog')?.textContent).toContain('Add people to the group');
    expect(nameField().value).toBe('Crew');
    pick('Bora');
    click(confirmButton());
    await settle();
    expect(toasts()).toEqual([['error', 'People could not be added to the conversation.']]);
    expect(useGroupDialogStore.getState().dialog).not.toBeNull();
  });

  it('says so when every friend is already in', async () => {
    useFriendsStore.getState().applyOverview(anOverview({ friends: [aFriend('bo')] }));
    await openFor('dm');
    expect(dialog('group-dialog')?.textContent).toContain('No friends available to add.');
  });
});

describe('renaming a group', () => {
  async function openRename(onClose = vi.fn()) {
    await mountInDocument(<RenameGroupDialog group={group} open onClose={onClose} />);
    const field = dialog('rename-group-dialog')?.querySelector('input');
    const submit = dialog('rename-group-submit');
    if (!(field instanceof HTMLInputElement) || !(submit instanceof HTMLButtonElement))
      throw new Error('no rename form');
    return { field, submit, onClose };
  }

  it('starts with the name, refuses a blank one and sends the trimmed one', async () => {
    const renamed = { ...group, name: 'Reef' };
    const update = vi.spyOn(conversationApi, 'updateConversation').mockResolvedValue(renamed);
    const { field, submit, onClose } = await openRename();
    expect(field.value).toBe('Crew');
    await typeInto(field, '   ');
    expect(submit.disabled).toBe(true);
    await typeInto(field, ' Reef ');
    click(submit);
    await settle();
    expect(update).toHaveBeenCalledExactlyOnceWith('g1', 'Reef');
    expect(useConversationStore.getState().summaries.g1?.name).toBe('Reef');
    expect(onClose).toHaveBeenCalled();
    expect(toasts()).toEqual([['success', 'Group name updated']]);
  });

  it('stays open when the rename fails', async () => {
    vi.spyOn(conversationApi, 'updateConversation').mockRejectedValue(new Error('down'));
    const { submit, onClose } = await openRename();
    click(submit);
    await settle();
    expect(onClose).not.toHaveBeenCalled();
    expect(toasts()).toEqual([['error', 'The group could not be renamed.']]);
  });
});
