// Opening a conversation against scripted hub and API calls: the order of the steps, what the page
// replaces, and the failures the user is told about.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../../../core/api/conversationApi';
import { notificationApi } from '../../../core/api/notificationApi';
import { setLanguagePreference } from '../../../core/i18n';
import type { ConversationMessage, MessagePage } from '../../../core/records';
import { useConversationStore } from '../../../core/stores/conversationStore';
import {
  aConversationMessage,
  aNotification,
  aSummary,
  ids,
} from '../../../core/stores/fixtures.testkit';
import { useNotificationStore } from '../../../core/stores/notificationStore';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useToastStore } from '../../../core/stores/toastStore';
import {
  closeConversation,
  loadOlderConversationMessages,
  openConversation,
} from './conversationOpening';

const steps = vi.hoisted(() => [] as string[]);
const realtime = vi.hoisted(() => ({
  joinConversation: vi.fn((id: string) => {
    steps.push(`join ${id}`);
    return Promise.resolve();
  }),
  leaveConversation: vi.fn((id: string) => {
    steps.push(`leave ${id}`);
    return Promise.resolve();
  }),
}));
vi.mock('../../../core/realtime', () => realtime);

const store = () => useConversationStore.getState();
const messages = (...names: string[]) =>
  names.map((id) => aConversationMessage({ id, conversationId: 'dm1' }));
const page = (
  list: ConversationMessage[],
  oldestId: string | null = null,
): MessagePage<ConversationMessage> => ({
  messages: list,
  hasMore: oldestId !== null,
  oldestId,
});
const toasts = () => useToastStore.getState().toasts.map((toast) => toast.message);

function deferred<T>() {
  let resolve: (value: T) => void = () => undefined;
  const promise = new Promise<T>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  steps.length = 0;
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(notificationApi, 'markRead').mockImplementation((body) => {
    steps.push(`mark read ${JSON.stringify(body)}`);
    return Promise.resolve();
  });
  vi.spyOn(conversationApi, 'getConversation').mockImplementation((id) => {
    steps.push(`get ${id}`);
    return Promise.resolve(aSummary({ id, name: 'Fetched' }));
  });
  vi.spyOn(conversationApi, 'getMessages').mockImplementation((id, before) => {
    steps.push(before ? `page ${id} before ${before}` : `page ${id}`);
    return Promise.resolve(page(messages('a', 'b'), 'a'));
  });
  vi.spyOn(conversationApi, 'getVoiceParticipants').mockImplementation((id) => {
    steps.push(`voice ${id}`);
    return Promise.resolve([]);
  });
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('opening', () => {
  it('joins, marks read, fetches the record and the page together, then the call', async () => {
    useNotificationStore.getState().applyCenterSnapshot({
      notifications: [aNotification({ id: 'n1', conversationId: 'dm1' })],
      unreadCount: 1,
      channelTagCounts: {},
    });
    await openConversation('dm1');
    expect(steps).toEqual([
      'join dm1',
      'mark read {"conversationId":"dm1"}',
      'get dm1',
      'page dm1',
      'voice dm1',
    ]);
    expect(store().activeConversationId).toBe('dm1');
    expect(useNotificationStore.getState().notifications[0]?.isRead).toBe(true);
    expect(store().summaries.dm1?.name).toBe('Fetched');
    expect(ids(store().messages.dm1 ?? [])).toEqual(['a', 'b']);
    expect(store()).toMatchObject({ hasMore: { dm1: true }, oldestId: { dm1: 'a' } });
    expect(store().loading.dm1).toBe(false);
  });

  it('replaces the cached list but keeps a message that arrived while the page loaded', async () => {
    store().setMessages('dm1', messages('old1', 'old2'), true, 'old1');
    const answer = deferred<MessagePage<ConversationMessage>>();
    vi.mocked(conversationApi.getMessages).mockReturnValue(answer.promise);
    const opening = openConversation('dm1');
    store().appendMessage(aConversationMessage({ id: 'sent', conversationId: 'dm1' }));
    answer.resolve(page(messages('a', 'b')));
    await opening;
    expect(ids(store().messages.dm1 ?? [])).toEqual(['a', 'b', 'sent']);
    expect(store().hasMore.dm1).toBe(false);
  });

  it('tells the user when the history fails and leaves the list as it was', async () => {
    store().setMessages('dm1', messages('cached'), false, null);
    vi.mocked(conversationApi.getMessages).mockRejectedValue(new Error('offline'));
    await openConversation('dm1');
    expect(toasts()).toEqual(['The conversation history could not be loaded.']);
    expect(ids(store().messages.dm1 ?? [])).toEqual(['cached']);
    expect(store().loading.dm1).toBe(false);
  });

  it('lets a later opening win: the earlier one writes nothing and stops loading', async () => {
    const first = deferred<MessagePage<ConversationMessage>>();
    vi.mocked(conversationApi.getMessages).mockReturnValueOnce(first.promise);
    const earlier = openConversation('dm1');
    closeConversation('dm1');
    await openConversation('dm2');
    first.resolve(page(messages('late')));
    await earlier;
    expect(store().messages.dm1).toBeUndefined();
    expect(store().loading.dm1).toBe(false);
    expect(store().activeConversationId).toBe('dm2');
    expect(steps).toContain('leave dm1');
  });

  it('stops being the active conversation when closed, unless another took its place', () => {
    store().setActiveConversation('dm2');
    closeConversation('dm1');
    expect(store().activeConversationId).toBe('dm2');
    closeConversation('dm2');
    expect(store().activeConversationId).toBeNull();
  });
});

describe('older pages', () => {
  it('prepends the page before the oldest message, once while it loads', async () => {
    await openConversation('dm1');
    const getMessages = vi.mocked(conversationApi.getMessages);
    getMessages.mockClear();
    getMessages.mockResolvedValue(page([aConversationMessage({ id: 'z', conversationId: 'dm1' })]));
    await Promise.all([loadOlderConversationMessages('dm1'), loadOlderConversationMessages('dm1')]);
    expect(getMessages.mock.calls).toEqual([['dm1', 'a']]);
    expect(ids(store().messages.dm1 ?? [])).toEqual(['z', 'a', 'b']);
    expect(store().hasMore.dm1).toBe(false);
  });

  it('tells the user when an older page fails and lets them try again', async () => {
    await openConversation('dm1');
    vi.mocked(conversationApi.getMessages).mockRejectedValue(new Error('offline'));
    await loadOlderConversationMessages('dm1');
    expect(toasts()).toEqual(['Older messages could not be loaded.']);
    expect(store()).toMatchObject({ loading: { dm1: false }, hasMore: { dm1: true } });
  });
});
