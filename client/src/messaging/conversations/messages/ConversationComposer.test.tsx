// The conversation composer's sending rules: the first message to a draft contact, what comes back
// on failure, typing announcements, and what the field says.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MockInstance } from 'vitest';
import { conversationApi } from '../../../core/api/conversationApi';
import { setLanguagePreference, translate } from '../../../core/i18n';
import type { Contact, ConversationMessage, ConversationSummary } from '../../../core/records';
import { signedInUser } from '../../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../../core/stores/authStore';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { aConversationMessage, aSummary, ids } from '../../../core/stores/fixtures.testkit';
import { useRealtimeStore } from '../../../core/stores/realtimeStore';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useToastStore } from '../../../core/stores/toastStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { apiFailure } from '../../../core/testing/apiFailure.testkit';
import { settle } from '../../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { ConversationComposer } from './ConversationComposer';

const realtime = vi.hoisted(() => ({
  sendTyping: vi.fn(() => Promise.resolve()),
  sendConversationTyping: vi.fn(() => Promise.resolve()),
}));
vi.mock('../../../core/realtime', () => realtime);
const reloads = vi.hoisted(() => ({ reloadFriendsOverview: vi.fn(() => Promise.resolve()) }));
vi.mock('../../../core/stores/backgroundReloads', () => reloads);

const grace: Contact = {
  userId: 'u-grace',
  username: 'grace',
  displayName: 'Grace',
  avatarUrl: null,
  status: 'online',
  directConversationId: null,
  friendsSince: null,
  isFriend: false,
  sharedServers: [],
  sharedServerLabel: 'Ortak sunucu yok',
};

const member = (userId: string, displayName: string) => ({
  userId,
  username: displayName.toLowerCase(),
  displayName,
  avatarUrl: null,
  status: 'online' as const,
  isOwner: false,
});
const direct = aSummary({ id: 'dm1', members: [member('me', 'Ada'), member('u-grace', 'Grace')] });

const textareaValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')?.set;

function input(): HTMLTextAreaElement {
  const field = document.querySelector<HTMLTextAreaElement>('[data-testid="composer-input"]');
  if (!field) throw new Error('no composer input');
  return field;
}

async function type(text: string): Promise<void> {
  await act(async () => {
    textareaValue?.call(input(), text);
    input().dispatchEvent(new Event('input', { bubbles: true }));
    await Promise.resolve();
  });
}

async function pressEnter(): Promise<void> {
  await act(async () => {
    input().dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    await Promise.resolve();
  });
}

function deferred<T>() {
  let resolve: (value: T) => void = () => undefined;
  let reject: (error: unknown) => void = () => undefined;
  const promise = new Promise<T>((done, fail) => {
    resolve = done;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const toastTexts = () => useToastStore.getState().toasts.map((toast) => toast.message);
const sent = (id: string, conversationId = 'dm1') =>
  aConversationMessage({ id, conversationId, authorId: 'me' });

let sendMessage: MockInstance<typeof conversationApi.sendMessage>;

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useConversationStore.getState().upsertConversationSummary(direct);
  sendMessage = vi.spyOn(conversationApi, 'sendMessage').mockResolvedValue(sent('m1'));
  realtime.sendConversationTyping.mockClear();
  reloads.reloadFriendsOverview.mockClear();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
  setLanguagePreference('system');
});

describe('sending', () => {
  it('posts the trimmed text, clears the field at once and shows the message without waiting for the hub', async () => {
    const answer = deferred<ConversationMessage>();
    sendMessage.mockReturnValue(answer.promise);
    await mountInDocument(<ConversationComposer conversationId="dm1" contact={null} />);
    await type('  hello there \n');
    await pressEnter();
    expect(sendMessage).toHaveBeenCalledWith('dm1', { content: 'hello there' });
    expect(input().value).toBe('');
    await act(async () => {
      answer.resolve(sent('m1'));
      await settle();
    });
    expect(ids(useConversationStore.getState().messages.dm1 ?? [])).toEqual(['m1']);
  });

  it('sends nothing for blank text, and one message at a time', async () => {
    const answer = deferred<ConversationMessage>();
    sendMessage.mockReturnValue(answer.promise);
    await mountInDocument(<ConversationComposer conversationId="dm1" contact={null} />);
    await type('   ');
    await pressEnter();
    expect(sendMessage).not.toHaveBeenCalled();
    await type('one');
    await pressEnter();
    await type('two');
    await pressEnter();
    expect(sendMessage).toHaveBeenCalledTimes(1);
    await act(async () => {
      answer.resolve(sent('m1'));
      await settle();
    });
  });

  it('creates the direct conversation for a draft contact first, shows it, then posts into it', async () => {
    const steps: string[] = [];
    const created: ConversationSummary = { ...direct, id: 'dm-new' };
    vi.spyOn(conversationApi, 'createDirectConversation').mockImplementation((userId) => {
      steps.push(`create ${userId}`);
      return Promise.resolve(created);
    });
    reloads.reloadFriendsOverview.mockImplementation(() => {
      steps.push('friends');
      return Promise.resolve();
    });
    sendMessage.mockImplementation((conversationId) => {
      steps.push(`post ${conversationId}`);
      return Promise.resolve(sent('first', 'dm-new'));
    });
    useWorkspaceStore.getState().setSelectedDirectContact(grace);
    await mountInDocument(<ConversationComposer conversationId={null} contact={grace} />);
    await type('hi Grace');
    await pressEnter();
    await settle();
    expect(steps).toEqual(['create u-grace', 'friends', 'post dm-new']);
    expect(useWorkspaceStore.getState()).toMatchObject({
      selectedConversationId: 'dm-new',
      selectedDirectContact: null,
    });
    expect(useConversationStore.getState().summaries['dm-new']).toEqual(created);
    expect(ids(useConversationStore.getState().messages['dm-new'] ?? [])).toEqual(['first']);
  });
});

describe('a failed send', () => {
  it.each([
    ['refused (403): the friends overview is read again', 403, 1],
    ['failed otherwise: nothing else is read', 500, 0],
  ])('puts the text back and says so when %s', async (_case, status, friendReloads) => {
    sendMessage.mockRejectedValue(apiFailure(status, {}));
    await mountInDocument(<ConversationComposer conversationId="dm1" contact={null} />);
    await type('hello');
    await pressEnter();
    await settle();
    expect(input().value).toBe('hello');
    expect(toastTexts()).toEqual([translate('chat.sendFailed')]);
    expect(reloads.reloadFriendsOverview).toHaveBeenCalledTimes(friendReloads);
  });

  it('keeps a new draft typed while the message was going out', async () => {
    const answer = deferred<ConversationMessage>();
    sendMessage.mockReturnValue(answer.promise);
    await mountInDocument(<ConversationComposer conversationId="dm1" contact={null} />);
    await type('first');
    await pressEnter();
    await type('second thoughts');
    await act(async () => {
      answer.reject(apiFailure(500, {}));
      await settle();
    });
    expect(input().value).toBe('second thoughts');
    expect(toastTexts()).toHaveLength(1);
  });
});

describe('typing announcements', () => {
  it('announces at most every 2000 ms to the conversation, only while the hub is connected', async () => {
    const now = vi.spyOn(Date, 'now').mockReturnValue(10_000);
    await mountInDocument(<ConversationComposer conversationId="dm1" contact={null} />);
    await type('a');
    expect(realtime.sendConversationTyping).not.toHaveBeenCalled();
    useRealtimeStore.getState().setStatus('connected');
    await type('ab');
    now.mockReturnValue(11_999);
    await type('abc');
    expect(realtime.sendConversationTyping).toHaveBeenCalledTimes(1);
    now.mockReturnValue(12_000);
    await type('abcd');
    expect(realtime.sendConversationTyping.mock.calls).toEqual([['dm1'], ['dm1']]);
  });

  it('announces nothing to a conversation that does not exist yet', async () => {
    useRealtimeStore.getState().setStatus('connected');
    await mountInDocument(<ConversationComposer conversationId={null} contact={grace} />);
    await type('a');
    expect(realtime.sendConversationTyping).not.toHaveBeenCalled();
  });
});

describe('the field', () => {
  const group = aSummary({
    id: 'g1',
    type: 'group',
    name: 'Crew',
    members: [member('me', 'Ada'), member('u2', 'Bo')],
  });
  it.each([
    ['a group, by its title', 'g1', null, 'Message Crew'],
    ['a direct conversation, by the other username', 'dm1', null, 'Message @grace'],
    ['a draft contact, by their username', null, grace, 'Send your first message to @grace'],
    ['nothing known yet', 'unknown', null, 'Write a message'],
  ])('names %s', async (_case, conversationId, contact, placeholder) => {
    useConversationStore.getState().upsertConversationSummary(group);
    await mountInDocument(
      <ConversationComposer conversationId={conversationId} contact={contact} />,
    );
    expect(input().placeholder).toBe(placeholder);
  });

  it('gives way to the notice while a block exists, and nothing can be sent', async () => {
    const view = await mountInDocument(
      <ConversationComposer
        conversationId="dm1"
        contact={null}
        blockedNotice="You cannot write here."
      />,
    );
    expect(view.querySelector('[data-testid="composer-input"]')).toBeNull();
    expect(view.textContent).toContain('You cannot write here.');
    expect(view.querySelector<HTMLButtonElement>('[data-testid="composer-send"]')?.disabled).toBe(
      true,
    );
  });
});
