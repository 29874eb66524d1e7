// Editing and deleting a sent message from its row.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { messageApi } from '../../../core/api/messageApi';
import { setLanguagePreference } from '../../../core/i18n';
import type { Message } from '../../../core/records';
import { useChannelMessageStore } from '../../../core/stores/channelMessageStore';
import { aMember, aMessage } from '../../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useServerStore } from '../../../core/stores/serverStore';
import { useToastStore } from '../../../core/stores/toastStore';
import { settle } from '../../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { click } from '../../../core/ui/keyboard.testkit';
import { MessageRow } from '../../timeline/MessageRow';

const ADA = '00000000-0000-4000-8000-00000000000a';
const stored = aMessage({ id: 'm1', channelId: 'c1', content: `hi <@${ADA}>` });

const textareaValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')?.set;

function find(testId: string): HTMLElement | null {
  return document.querySelector<HTMLElement>(`[data-testid="${testId}"]`);
}

function editorInput(): HTMLTextAreaElement {
  const input = find('message-editor-input');
  if (!(input instanceof HTMLTextAreaElement)) throw new Error('no editor');
  return input;
}

async function edit(text: string): Promise<void> {
  await act(async () => {
    const input = editorInput();
    textareaValue?.call(input, text);
    input.setSelectionRange(text.length, text.length);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await Promise.resolve();
  });
}

async function press(key: string): Promise<void> {
  await act(async () => {
    editorInput().dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    await Promise.resolve();
  });
  await settle();
}

function clickTestId(testId: string): void {
  const element = find(testId);
  if (!element) throw new Error(`no ${testId}`);
  click(element);
}

async function renderRow(isOwn: boolean, canManageMessages = false) {
  await mountInDocument(
    <MessageRow
      message={stored}
      serverId="s1"
      showHeader
      unreadRecent={false}
      highlighted={false}
      isOwn={isOwn}
      canManageMessages={canManageMessages}
      canReact={false}
      canManageReactions={false}
    />,
  );
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useServerStore.getState().setMembers('s1', [aMember(ADA, { displayName: 'Ada' })]);
  useChannelMessageStore.getState().setMessages('c1', [stored], false, null);
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
  setLanguagePreference('system');
});

describe('editing a message', () => {
  it.each([
    [true, false, true, true],
    [false, true, false, true],
    [false, false, false, false],
  ])('own %s, moderator %s: edit %s, delete %s', async (own, moderator, canEdit, canDelete) => {
    await renderRow(own, moderator);
    expect(find('message-edit') !== null).toBe(canEdit);
    expect(find('message-delete') !== null).toBe(canDelete);
  });

  it('starts from the decoded text and saves the encoded change', async () => {
    const updated: Message = {
      ...stored,
      content: `hi <@${ADA}>!`,
      editedAt: '2026-01-02T00:00:00Z',
    };
    const patch = vi.spyOn(messageApi, 'edit').mockResolvedValue(updated);
    await renderRow(true);
    clickTestId('message-edit');
    expect(editorInput().value).toBe('hi @Ada');
    expect(find('message-editor')?.textContent).toContain('Enter saves, Escape cancels.');

    await edit('hi @Ada!');
    await press('Enter');
    expect(patch).toHaveBeenCalledWith('c1', 'm1', `hi <@${ADA}>!`);
    expect(useChannelMessageStore.getState().messages.c1).toEqual([updated]);
    expect(find('message-editor')).toBeNull();
  });

  it('closes without a request when nothing changed, and Escape drops a change', async () => {
    const patch = vi.spyOn(messageApi, 'edit');
    await renderRow(true);
    clickTestId('message-edit');
    await edit('hi @Ada ');
    await press('Enter');
    expect(patch).not.toHaveBeenCalled();
    expect(find('message-editor')).toBeNull();

    clickTestId('message-edit');
    await edit('something else');
    await press('Escape');
    expect(find('message-editor')).toBeNull();
    expect(patch).not.toHaveBeenCalled();
    expect(document.body.textContent).toContain('hi @Ada');
  });

  it('stays in the editor with the error toast when saving fails', async () => {
    vi.spyOn(messageApi, 'edit').mockRejectedValue(new Error('refused'));
    await renderRow(true);
    clickTestId('message-edit');
    await edit('changed');
    await press('Enter');
    expect(useToastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      'The message could not be edited.',
    ]);
    expect(editorInput().value).toBe('changed');
  });
});

describe('deleting a message', () => {
  it('deletes after confirmation and drops the message from the list', async () => {
    const remove = vi.spyOn(messageApi, 'delete').mockResolvedValue(undefined);
    await renderRow(true);
    clickTestId('message-delete');
    expect(find('delete-message-dialog')?.textContent).toContain(
      'Do you want to delete this message?',
    );
    expect(remove).not.toHaveBeenCalled();
    clickTestId('delete-message-confirm');
    await settle();
    expect(remove).toHaveBeenCalledWith('c1', 'm1');
    expect(useChannelMessageStore.getState().messages.c1).toEqual([]);
  });

  it('leaves the message and shows nothing when the delete fails', async () => {
    vi.spyOn(messageApi, 'delete').mockRejectedValue(new Error('refused'));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await renderRow(true);
    clickTestId('message-delete');
    clickTestId('delete-message-confirm');
    await settle();
    expect(useChannelMessageStore.getState().messages.c1).toEqual([stored]);
    expect(useToastStore.getState().toasts).toEqual([]);
  });
});
