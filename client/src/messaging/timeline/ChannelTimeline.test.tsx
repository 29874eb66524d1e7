// The timeline against a scripted message API: opening, jumping, paging back and read reporting.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MockInstance } from 'vitest';
import { messageApi } from '../../core/api/messageApi';
import { setLanguagePreference } from '../../core/i18n';
import type { ChannelReadState, Message, MessagePage } from '../../core/records';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { useChannelReadStateStore } from '../../core/stores/channelReadStateStore';
import { aMessage, ids } from '../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { ChannelTimeline } from './ChannelTimeline';
import { HIGHLIGHT_MS } from './useJumpHighlight';

const messages = (...names: string[]) =>
  names.map((id, index) =>
    aMessage({
      id,
      authorId: 'u2',
      createdAt: new Date(Date.UTC(2026, 0, 1, 10, index)).toISOString(),
    }),
  );
const page = (list: Message[], oldestId: string | null = null): MessagePage => ({
  messages: list,
  hasMore: oldestId !== null,
  oldestId,
});

function readState(lastReadMessageId: string): ChannelReadState {
  return {
    channelId: 'c1',
    unreadCount: 0,
    firstUnreadAt: null,
    firstUnreadMessageId: 'server-marker',
    lastReadAt: '2026-01-01T11:00:00Z',
    lastReadMessageId,
  };
}

const store = () => useChannelMessageStore.getState();
const rowIds = () =>
  [...document.querySelectorAll('[data-message-id]')].map((row) =>
    row.getAttribute('data-message-id'),
  );
const flush = () =>
  act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 20));
  });

function mountTimeline(channelId = 'c1') {
  return mountInDocument(
    <ChannelTimeline
      channelId={channelId}
      serverId="s1"
      canManageMessages={false}
      canReact
      canManageReactions={false}
    />,
    () => new Promise((resolve) => setTimeout(resolve, 20)),
  );
}

let updateReadState: MockInstance<typeof messageApi.updateReadState>;

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  updateReadState = vi
    .spyOn(messageApi, 'updateReadState')
    .mockImplementation((_channel, id) => Promise.resolve(readState(id)));
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('opening', () => {
  it('shows the newest page, clears the count and marks the channel on screen at the bottom', async () => {
    useChannelReadStateStore.getState().incrementFromMessage('c1', 'old', '2026-01-01T09:00:00Z');
    const getMessages = vi
      .spyOn(messageApi, 'getMessages')
      .mockResolvedValue(page(messages('a', 'b')));
    await mountTimeline();
    expect(getMessages).toHaveBeenCalledWith('c1');
    expect(rowIds()).toEqual(['a', 'b']);
    expect(useChannelReadStateStore.getState().counts.c1).toBe(0);
    expect(useChannelReadStateStore.getState()).toMatchObject({
      viewportChannelId: 'c1',
      viewportAtBottom: true,
    });
    expect(store().loading.c1).toBe(false);
  });

  it('shows skeleton rows while loading and the empty card for a channel without messages', async () => {
    let answer: (value: MessagePage) => void = () => undefined;
    vi.spyOn(messageApi, 'getMessages').mockReturnValue(
      new Promise((resolve) => {
        answer = resolve;
      }),
    );
    const view = await mountTimeline();
    expect(view.querySelector('[data-testid="timeline-skeleton"]')).not.toBeNull();
    await act(async () => {
      answer(page([]));
      await Promise.resolve();
    });
    expect(view.textContent).toContain('There is no trace in this channel yet');
    expect(view.textContent).toContain('Start the flow by sending the first message.');
  });

  it('leaves the list as it was when the newest page fails', async () => {
    store().setMessages('c1', messages('cached'), false, null);
    vi.spyOn(messageApi, 'getMessages').mockRejectedValue(new Error('offline'));
    await mountTimeline();
    expect(rowIds()).toEqual(['cached']);
    expect(store().loading.c1).toBe(false);
  });

  it('sets the viewport to nothing when the timeline goes', async () => {
    vi.spyOn(messageApi, 'getMessages').mockResolvedValue(page(messages('a')));
    await mountTimeline();
    unmountAll();
    expect(useChannelReadStateStore.getState()).toMatchObject({
      viewportChannelId: null,
      viewportAtBottom: false,
    });
  });
});

describe('jumping', () => {
  it('shows the target in context, highlighted, and drops the highlight after a while', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    store().queueJumpTarget({ serverId: 's1', channelId: 'c1', messageId: 'm2', source: 'reply' });
    const context = vi.spyOn(messageApi, 'getMessageContext').mockResolvedValue({
      messages: messages('m1', 'm2', 'm3'),
      hasOlder: true,
      messageId: 'm2',
    });
    const getMessages = vi.spyOn(messageApi, 'getMessages');
    await mountInDocument(
      <ChannelTimeline
        channelId="c1"
        serverId="s1"
        canManageMessages
        canReact
        canManageReactions
      />,
      async () => {
        await vi.advanceTimersByTimeAsync(10);
      },
    );
    expect(context).toHaveBeenCalledWith('c1', 'm2');
    expect(getMessages).not.toHaveBeenCalled();
    expect(rowIds()).toEqual(['m1', 'm2', 'm3']);
    expect(store()).toMatchObject({ pendingJumpTarget: null, jumpLoading: false });
    expect(store().oldestId.c1).toBe('m1');
    expect(
      document.querySelector('.message-row--highlighted')?.getAttribute('data-message-id'),
    ).toBe('m2');

    await act(() => vi.advanceTimersByTimeAsync(HIGHLIGHT_MS));
    expect(store().highlightedMessageId).toBeNull();
    expect(document.querySelector('.message-row--highlighted')).toBeNull();
    // Clearing the target did not open the channel again: the context stays.
    expect(getMessages).not.toHaveBeenCalled();
  });

  it('falls back to the newest page without a highlight when the context fails', async () => {
    store().queueJumpTarget({ channelId: 'c1', messageId: 'gone', source: 'notification' });
    vi.spyOn(messageApi, 'getMessageContext').mockRejectedValue(new Error('not found'));
    vi.spyOn(messageApi, 'getMessages').mockResolvedValue(page(messages('x', 'y')));
    await mountTimeline();
    expect(rowIds()).toEqual(['x', 'y']);
    expect(store()).toMatchObject({ pendingJumpTarget: null, highlightedMessageId: null });
  });

  it('opens again when a jump into the channel on screen is queued', async () => {
    vi.spyOn(messageApi, 'getMessages').mockResolvedValue(page(messages('a', 'b')));
    const context = vi.spyOn(messageApi, 'getMessageContext').mockResolvedValue({
      messages: messages('old1', 'old2'),
      hasOlder: false,
      messageId: 'old1',
    });
    await mountTimeline();
    await act(async () => {
      store().queueJumpTarget({ channelId: 'c1', messageId: 'old1', source: 'reply' });
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(context).toHaveBeenCalledTimes(1);
    expect(rowIds()).toEqual(['old1', 'old2']);
  });
});

describe('older pages', () => {
  it('asks once however often it is triggered while loading, and prepends the page', async () => {
    vi.spyOn(messageApi, 'getMessages').mockResolvedValueOnce(page(messages('c', 'd'), 'c'));
    const view = await mountTimeline();
    let answer: (value: MessagePage) => void = () => undefined;
    const older = vi.spyOn(messageApi, 'getMessages');
    older.mockClear();
    older.mockReturnValue(
      new Promise((resolve) => {
        answer = resolve;
      }),
    );
    const button = view.querySelector<HTMLButtonElement>('[data-testid="timeline-load-more"]');
    const scroller = view.querySelector('[data-testid="channel-timeline"]');
    await act(async () => {
      button?.click();
      scroller?.dispatchEvent(new Event('scroll'));
      await Promise.resolve();
    });
    expect(view.querySelector('[data-testid="timeline-load-more"]')).toBeNull();
    expect(view.textContent).toContain('Loading...');
    expect(older).toHaveBeenCalledTimes(1);
    expect(older).toHaveBeenCalledWith('c1', 'c');
    await act(async () => {
      answer(page(messages('a', 'b')));
      await Promise.resolve();
    });
    expect(rowIds()).toEqual(['a', 'b', 'c', 'd']);
    expect(view.querySelector('[data-testid="timeline-history-start"]')).not.toBeNull();
  });

  it('keeps the button after a failed page', async () => {
    vi.spyOn(messageApi, 'getMessages').mockResolvedValueOnce(page(messages('c'), 'c'));
    const view = await mountTimeline();
    vi.spyOn(messageApi, 'getMessages').mockRejectedValue(new Error('offline'));
    await act(async () => {
      view.querySelector<HTMLButtonElement>('[data-testid="timeline-load-more"]')?.click();
      await new Promise((resolve) => setTimeout(resolve, 10));
    });
    expect(store().loading.c1).toBe(false);
    expect(view.querySelector('[data-testid="timeline-load-more"]')).not.toBeNull();
  });
});

describe('read state', () => {
  it("reports the newest message once and keeps the service's markers", async () => {
    vi.spyOn(messageApi, 'getMessages').mockResolvedValue(page(messages('a', 'b')));
    await mountTimeline();
    await flush();
    expect(updateReadState.mock.calls).toEqual([['c1', 'b']]);
    expect(useChannelReadStateStore.getState().firstUnreadMessageId.c1).toBe('server-marker');
    expect(useChannelReadStateStore.getState().lastReadMessageId.c1).toBe('b');

    await act(async () => {
      store().appendMessage(aMessage({ id: 'c', authorId: 'u2' }));
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    await flush();
    expect(updateReadState.mock.calls.map(([, id]) => id)).toEqual(['b', 'c']);
  });

  it('does not report a message the service already acknowledged', async () => {
    useChannelReadStateStore.getState().applySnapshot(readState('b'));
    vi.spyOn(messageApi, 'getMessages').mockResolvedValue(page(messages('a', 'b')));
    await mountTimeline();
    await flush();
    expect(updateReadState).not.toHaveBeenCalled();
    expect(ids(store().messages.c1 ?? [])).toEqual(['a', 'b']);
  });
});
