// The inbox as the user meets it: its order, its counts, the search and filters, and the draft row.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setLanguagePreference } from '../../../core/i18n';
import { signedInUser } from '../../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../../core/stores/authStore';
import { useConversationStore } from '../../../core/stores/conversationStore';
import {
  aConversationMessage,
  aNotification,
  aParticipant,
  aSummary,
} from '../../../core/stores/fixtures.testkit';
import { useNotificationStore } from '../../../core/stores/notificationStore';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useVoiceStore } from '../../../core/stores/voiceStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { typeInto } from '../../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { click, focusOn, press } from '../../../core/ui/keyboard.testkit';
import { aConversationMember, aDraftContact } from '../conversation.testkit';
import { ConversationInbox } from './ConversationInbox';

const me = aConversationMember('me', { displayName: 'Ada' });
const bo = aConversationMember('bo', { displayName: 'Bo' });
const cy = aConversationMember('cy', { displayName: 'Cy' });

// Newest first: "crew" by its last message, then "dm" by its change (it has no message), then "old".
const crew = aSummary({
  id: 'crew',
  type: 'group',
  name: 'Night Crew',
  members: [me, bo, cy],
  lastMessage: aConversationMessage({
    id: 'm1',
    authorDisplayName: 'Cy',
    content: 'see you  at 9',
  }),
  lastMessageAt: '2026-03-05T20:15:00Z',
  updatedAt: '2026-01-01T00:00:00Z',
});
const dm = aSummary({ id: 'dm', members: [me, bo], updatedAt: '2026-03-04T08:00:00Z' });
const old = aSummary({
  id: 'old',
  members: [me, cy],
  lastMessageAt: '2026-03-01T08:00:00Z',
  lastMessage: aConversationMessage({ id: 'm2', authorDisplayName: 'Ada', content: 'hi' }),
});

function rows(): string[] {
  return [...document.querySelectorAll<HTMLElement>('[data-testid="inbox-row"]')].map(
    (row) => row.dataset.conversationId ?? '',
  );
}

function row(id: string): HTMLElement {
  const found = document.querySelector<HTMLElement>(`[data-conversation-id="${id}"]`);
  if (!found) throw new Error(`no row ${id}`);
  return found;
}

function tab(label: string): HTMLElement {
  const found = [...document.querySelectorAll<HTMLElement>('[role="tab"]')].find(
    (entry) => entry.textContent === label,
  );
  if (!found) throw new Error(`no tab ${label}`);
  return found;
}

function search(): HTMLInputElement {
  const field = document.querySelector<HTMLInputElement>('input[type="search"]');
  if (!field) throw new Error('no search field');
  return field;
}

function text(): string {
  return document.body.textContent;
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useNotificationStore.getState().reset();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useConversationStore.getState().setConversationSummaries([old, dm, crew]);
});

afterEach(() => {
  unmountAll();
});

describe('conversation inbox', () => {
  it('lists conversations newest first with their titles, kinds and last lines', async () => {
    await mountInDocument(<ConversationInbox />);
    expect(rows()).toEqual(['crew', 'dm', 'old']);
    expect(row('crew').textContent).toContain('Night Crew');
    expect(row('crew').textContent).toContain('Group');
    expect(row('crew').textContent).toContain('Cy: see you at 9');
    expect(row('crew').textContent).toContain('GR');
    expect(row('dm').textContent).toContain('Bo');
    expect(row('dm').textContent).toContain('Direct message');
    expect(row('dm').textContent).toContain('No messages yet');
  });

  it('counts voice and unread notifications per conversation and in the subtitle', async () => {
    useVoiceStore.getState().setConversationParticipantsSnapshot(['crew', 'dm'], {
      crew: [aParticipant('bo'), aParticipant('cy')],
    });
    useNotificationStore.getState().applyCenterSnapshot({
      notifications: [
        aNotification({ id: 'n1', conversationId: 'dm' }),
        aNotification({ id: 'n2', conversationId: 'dm' }),
        aNotification({ id: 'n3', conversationId: 'crew', isRead: true }),
      ],
      channelTagCounts: {},
      unreadCount: 2,
    });
    await mountInDocument(<ConversationInbox />);
    expect(text()).toContain('3 conversations • 1 with active voice');
    expect(row('crew').textContent).toContain('In voice 2');
    expect(row('dm').textContent).not.toContain('In voice');
    expect(row('dm').querySelector('[aria-label="2 unread"]')).not.toBeNull();
    expect(row('crew').querySelector('.counter')).toBeNull();
  });

  it('filters by kind from the keyboard and searches titles and last messages', async () => {
    await mountInDocument(<ConversationInbox />);
    focusOn(tab('All'));
    press('ArrowRight');
    expect(rows()).toEqual(['dm', 'old']);
    press('ArrowRight');
    expect(rows()).toEqual(['crew']);
    click(tab('All'));
    await typeInto(search(), '  SEE YOU ');
    expect(rows()).toEqual(['crew']);
    await typeInto(search(), 'CY');
    expect(rows()).toEqual(['old']);
  });

  it('tells no matches apart from no conversations', async () => {
    await mountInDocument(<ConversationInbox />);
    await typeInto(search(), 'nobody');
    expect(rows()).toEqual([]);
    expect(text()).toContain('No matches');

    act(() => {
      useConversationStore.getState().setConversationSummaries([]);
    });
    expect(text()).toContain('No conversations yet');
    expect(text()).toContain('Your direct messages and groups will appear here.');
  });

  it('shows the draft contact first and selects a conversation when one is activated', async () => {
    useWorkspaceStore.getState().setSelectedDirectContact(aDraftContact('eve'));
    await mountInDocument(<ConversationInbox />);
    const draft = document.querySelector('[data-testid="inbox-draft-row"]');
    expect(draft?.textContent).toContain('Name eve');
    expect(draft?.textContent).toContain('New direct message');
    expect(draft?.textContent).toContain('Ortak sunucu yok');

    click(row('old'));
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('old');
    expect(row('old').getAttribute('aria-current')).toBe('true');
    expect(document.querySelector('[data-testid="inbox-draft-row"]')).toBeNull();
  });
});
