// The conversation timeline over a filled store: where the lead block goes, how rows read, who is
// typing, and where the view goes when the messages change.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { inviteApi } from '../../../core/api/inviteApi';
import { setLanguagePreference } from '../../../core/i18n';
import { signedInUser } from '../../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../../core/stores/authStore';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { aConversationMessage } from '../../../core/stores/fixtures.testkit';
import { useRealtimeStore } from '../../../core/stores/realtimeStore';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { ConversationTimeline } from './ConversationTimeline';
import { forgetInviteLookups } from './inviteLookup';

const ROW_PX = 64;
const VIEW_PX = 300;

const store = () => useConversationStore.getState();
const messages = (...names: string[]) =>
  names.map((id) => aConversationMessage({ id, conversationId: 'dm1', authorId: 'u2' }));
const rowIds = () =>
  [...document.querySelectorAll('[data-message-id]')].map((row) =>
    row.getAttribute('data-message-id'),
  );
const lead = () => document.querySelector('[data-testid="conversation-lead"]');

const mountTimeline = (conversationId: string | null = 'dm1') =>
  mountInDocument(<ConversationTimeline conversationId={conversationId} lead={<p>Lead</p>} />);

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  forgetInviteLookups();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('the lead block', () => {
  it.each([
    ['older messages exist', true, false, false],
    ['a load is running', false, true, false],
    ['the whole history is shown', false, false, true],
  ])('when %s', async (_case, hasMore, loading, shown) => {
    store().setMessages('dm1', messages('a'), hasMore, hasMore ? 'a' : null);
    store().setLoading('dm1', loading);
    await mountTimeline();
    expect(lead() !== null).toBe(shown);
    expect(document.querySelector('[data-testid="timeline-load-more"]') !== null).toBe(
      hasMore && !loading,
    );
  });

  it('introduces a conversation that does not exist yet', async () => {
    await mountTimeline(null);
    expect(lead()?.textContent).toBe('Lead');
    expect(rowIds()).toEqual([]);
  });

  it('gives way to skeleton rows while the first page loads', async () => {
    store().setLoading('dm1', true);
    await mountTimeline();
    expect(document.querySelector('[data-testid="timeline-skeleton"]')).not.toBeNull();
    expect(lead()).toBeNull();
  });
});

describe('rows', () => {
  it('show every author with the date, tokens as written, and nothing to click on the author or the edit mark', async () => {
    const token = '<@00000000-0000-4000-8000-00000000000a>';
    store().setMessages(
      'dm1',
      [
        aConversationMessage({
          id: 'a',
          authorId: 'u2',
          authorDisplayName: 'Grace',
          content: `hi ${token}`,
          createdAt: '2026-03-05T09:07:00Z',
          editedAt: '2026-03-05T09:08:00Z',
        }),
        aConversationMessage({ id: 'b', authorId: 'u2', authorDisplayName: 'Grace' }),
      ],
      false,
      null,
    );
    await mountTimeline();
    const rows = document.querySelectorAll('[data-message-id]');
    expect(rows).toHaveLength(2);
    for (const row of rows)
      expect(row.querySelector('.message-header__name')?.textContent).toBe('Grace');
    const first = rows[0];
    expect(first?.querySelector('.message-content')?.textContent).toContain(token);
    expect(first?.querySelector('time')?.textContent).toMatch(/Mar \d.*\d\d:\d\d/);
    expect(first?.querySelector('.edited-marker')?.tagName).toBe('SPAN');
    expect(first?.querySelector('button')).toBeNull();
  });

  it('show an invite as a card, and a reply to one by its fixed text', async () => {
    vi.spyOn(inviteApi, 'get').mockReturnValue(new Promise(() => undefined));
    const invite = 'parlune-invite:abc';
    store().setMessages(
      'dm1',
      [
        aConversationMessage({ id: 'a', content: invite }),
        aConversationMessage({
          id: 'b',
          content: 'coming!',
          replyTo: {
            authorId: 'u1',
            authorDisplayName: 'Ada',
            authorAvatarUrl: null,
            content: invite,
            isDeleted: false,
          },
        }),
      ],
      false,
      null,
    );
    await mountTimeline();
    expect(document.querySelectorAll('[data-testid="invite-card"]')).toHaveLength(1);
    expect(document.querySelector('.reply-quote__text')?.textContent).toBe('Server invite');
    expect(inviteApi.get).toHaveBeenCalledWith('abc');
  });
});

describe('typing', () => {
  it('shows who is typing after the last message, only while someone else is', async () => {
    store().setMessages('dm1', messages('a'), false, null);
    const view = await mountTimeline();
    const entry = (userId: string, displayName: string) => ({
      channelId: 'dm1',
      userId,
      username: displayName.toLowerCase(),
      displayName,
    });
    await act(async () => {
      useRealtimeStore.getState().setTyping('dm1', entry(signedInUser.id, 'Ada'));
      await Promise.resolve();
    });
    expect(view.querySelector('[data-testid="typing-line"]')).toBeNull();
    await act(async () => {
      useRealtimeStore.getState().setTyping('dm1', entry('u2', 'Grace'));
      await Promise.resolve();
    });
    const rows = [...view.querySelectorAll('.timeline__row')];
    expect(rows.at(-1)?.textContent).toBe('Grace is typing...');
  });
});

describe('where the view goes', () => {
  // Rows are not measured here, so each keeps the estimated height; the scroller is given the
  // matching geometry.
  async function mountWithGeometry() {
    const names = Array.from({ length: 12 }, (_, index) => `m${String(index + 1)}`);
    store().setMessages('dm1', messages(...names), true, 'm1');
    const view = await mountTimeline();
    const scroller = view.querySelector<HTMLDivElement>('[data-testid="conversation-timeline"]');
    if (!scroller) throw new Error('no timeline');
    Object.defineProperty(scroller, 'clientHeight', { value: VIEW_PX });
    Object.defineProperty(scroller, 'scrollHeight', {
      get: () => (1 + (store().messages.dm1?.length ?? 0)) * ROW_PX,
    });
    return scroller;
  }

  async function readerScrollsTo(scroller: HTMLDivElement, top: number) {
    await act(async () => {
      scroller.scrollTop = top;
      scroller.dispatchEvent(new Event('scroll'));
      await Promise.resolve();
    });
  }

  async function change(update: () => void) {
    await act(async () => {
      update();
      await Promise.resolve();
    });
  }

  it('goes to the newest message when one arrives, wherever the reader was', async () => {
    const scroller = await mountWithGeometry();
    await readerScrollsTo(scroller, 200);
    await change(() => {
      store().appendMessage(aConversationMessage({ id: 'newest', conversationId: 'dm1' }));
    });
    expect(scroller.scrollTop).toBe((1 + 13) * ROW_PX - VIEW_PX);
  });

  it("keeps the reader's row in place when an older page arrives above", async () => {
    const scroller = await mountWithGeometry();
    await readerScrollsTo(scroller, 200);
    await change(() => {
      store().prependMessages('dm1', messages('o1', 'o2'), false, null);
    });
    expect(scroller.scrollTop).toBe(200 + 2 * ROW_PX);
  });
});
