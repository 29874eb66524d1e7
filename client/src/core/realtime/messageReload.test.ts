// After the hub comes back, the messages on screen are fetched again and merged.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../api/conversationApi';
import { messageApi } from '../api/messageApi';
import type { Message, MessagePage } from '../records';
import { useChannelMessageStore } from '../stores/channelMessageStore';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { useConversationStore } from '../stores/conversationStore';
import { aConversationMessage, aMessage, ids } from '../stores/fixtures.testkit';
import {
  resetHubSession,
  signedInUser,
  signInLocally,
  stubFetch,
  useFakeHubLinks,
} from './fakeHubLink.testkit';
import { restartSignalR, startSignalR } from './hub';
import { reloadShownMessages, RELOAD_EXTRA_PAGES } from './messageReload';

vi.mock('../session/refreshSession', () => ({ refreshSession: vi.fn() }));

const messages = (...names: string[]) => names.map((id) => aMessage({ id }));
const page = (list: Message[], oldestId: string | null): MessagePage => ({
  messages: list,
  hasMore: oldestId !== null,
  oldestId,
});

function channelList(channelId = 'c1'): string[] {
  return ids(useChannelMessageStore.getState().messages[channelId] ?? []);
}

let fake: ReturnType<typeof useFakeHubLinks>;

beforeEach(async () => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  resetHubSession();
  useChannelMessageStore.getState().reset();
  useChannelReadStateStore.getState().reset();
  useConversationStore.getState().reset();
  stubFetch();
  fake = useFakeHubLinks();
  await signInLocally(signedInUser);
});

afterEach(() => {
  fake.restore();
  vi.restoreAllMocks();
});

describe('reloading after a reconnect', () => {
  it('merges the newest page of the channel on screen when the transport comes back', async () => {
    useChannelMessageStore.getState().setMessages('c1', messages('a', 'b'), true, 'a');
    useChannelReadStateStore.getState().setViewportState('c1', false);
    const getMessages = vi
      .spyOn(messageApi, 'getMessages')
      .mockResolvedValue(page(messages('b', 'c'), 'b'));
    await startSignalR();
    expect(getMessages).not.toHaveBeenCalled();

    fake.links[0]?.loseTransport();
    fake.links[0]?.regainTransport();
    await vi.waitFor(() => {
      expect(channelList()).toEqual(['a', 'b', 'c']);
    });
    expect(useChannelMessageStore.getState().oldestId.c1).toBe('a');
  });

  it('reloads after a restart that succeeds, not after the first start', async () => {
    useChannelMessageStore.getState().setMessages('c1', messages('a'), false, null);
    useChannelReadStateStore.getState().setViewportState('c1', true);
    const getMessages = vi
      .spyOn(messageApi, 'getMessages')
      .mockResolvedValue(page(messages('a', 'b'), null));
    await startSignalR();
    await restartSignalR();
    await vi.waitFor(() => {
      expect(channelList()).toEqual(['a', 'b']);
    });
    expect(getMessages).toHaveBeenCalledTimes(1);
  });

  it('pages back until the fetched messages reach the list', async () => {
    useChannelMessageStore.getState().setMessages('c1', messages('a', 'b'), true, 'a');
    useChannelReadStateStore.getState().setViewportState('c1', true);
    vi.spyOn(messageApi, 'getMessages').mockImplementation((_channel, before) =>
      Promise.resolve(
        before === undefined ? page(messages('d', 'e'), 'd') : page(messages('b', 'c'), 'b'),
      ),
    );
    await reloadShownMessages();
    expect(channelList()).toEqual(['a', 'b', 'c', 'd', 'e']);
  });

  it('replaces the list when a few pages back still do not reach it', async () => {
    useChannelMessageStore.getState().setMessages('c1', messages('old'), true, 'old');
    useChannelReadStateStore.getState().setViewportState('c1', true);
    let next = 0;
    const getMessages = vi.spyOn(messageApi, 'getMessages').mockImplementation(() => {
      next += 1;
      return Promise.resolve(page(messages(`p${String(next)}`), `p${String(next)}`));
    });
    await reloadShownMessages();
    expect(getMessages).toHaveBeenCalledTimes(RELOAD_EXTRA_PAGES + 1);
    expect(channelList()).toEqual(['p4', 'p3', 'p2', 'p1']);
    expect(useChannelMessageStore.getState().hasMore.c1).toBe(true);
  });

  it('leaves a channel that is being opened to its opening', async () => {
    useChannelMessageStore.getState().setLoading('c1', true);
    useChannelReadStateStore.getState().setViewportState('c1', true);
    const getMessages = vi.spyOn(messageApi, 'getMessages');
    await reloadShownMessages();
    expect(getMessages).not.toHaveBeenCalled();
  });

  it('merges the active conversation too, and a failure leaves the lists as they were', async () => {
    const conversation = useConversationStore.getState();
    conversation.setActiveConversation('k1');
    conversation.setMessages('k1', [aConversationMessage({ id: 'x' })], false, null);
    useChannelMessageStore.getState().setMessages('c1', messages('a'), false, null);
    useChannelReadStateStore.getState().setViewportState('c1', true);
    vi.spyOn(messageApi, 'getMessages').mockRejectedValue(new Error('offline'));
    vi.spyOn(conversationApi, 'getMessages').mockResolvedValue({
      messages: [aConversationMessage({ id: 'x' }), aConversationMessage({ id: 'y' })],
      hasMore: false,
      oldestId: null,
    });
    await reloadShownMessages();
    expect(ids(useConversationStore.getState().messages.k1 ?? [])).toEqual(['x', 'y']);
    expect(channelList()).toEqual(['a']);
  });
});
