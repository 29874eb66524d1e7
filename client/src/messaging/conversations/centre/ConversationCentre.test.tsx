// The centre for each kind of subject: what it says, which actions the user gets, and what a block
// takes away. The messages below it are a view of their own and stand in as a stub here.
import { act } from 'react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../../core/i18n';
import type { ConversationSummary } from '../../../core/records';
import { signedInUser } from '../../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../../core/stores/authStore';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { aParticipant, aSummary } from '../../../core/stores/fixtures.testkit';
import { useFriendsStore } from '../../../core/stores/friendsStore';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useVoiceStore } from '../../../core/stores/voiceStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { aBlockedUser, aFriend, anOverview } from '../../friends/friends.testkit';
import { aConversationMember, aDraftContact } from '../conversation.testkit';
import { ConversationCentre } from './ConversationCentre';

vi.mock('../../../voice/voiceEngine', () => ({ voiceEngine: {} }));
vi.mock('../messages/ConversationMessages', () => ({
  ConversationMessages: (props: {
    conversationId: string | null;
    lead: ReactNode;
    blockedNotice?: string;
  }) => (
    <div
      data-testid="messages-stub"
      data-conversation-id={props.conversationId ?? ''}
      data-notice={props.blockedNotice ?? ''}
    >
      {props.lead}
    </div>
  ),
}));

const me = aConversationMember('me', { displayName: 'Ada' });
const bo = aConversationMember('bo', { displayName: 'Bo', username: 'bo.sea' });
const cy = aConversationMember('cy', { displayName: 'Cy' });

const direct = aSummary({ id: 'dm', members: [me, bo], lastMessageAt: '2026-03-05T20:15:00Z' });
const ownedGroup = aSummary({
  id: 'g1',
  type: 'group',
  members: [{ ...me, isOwner: true }, bo, cy],
});
const joinedGroup = aSummary({
  id: 'g2',
  type: 'group',
  members: [{ ...bo, isOwner: true }, me, cy],
});

function byTestId(id: string): HTMLElement | null {
  return document.querySelector(`[data-testid="${id}"]`);
}

function actions(): string[] {
  return [...(byTestId('conversation-actions')?.querySelectorAll('button') ?? [])].map(
    (button) => button.dataset.testid ?? '',
  );
}

async function show(summary: ConversationSummary): Promise<void> {
  useConversationStore.getState().setConversationSummaries([summary]);
  useWorkspaceStore.getState().setSelectedConversationId(summary.id);
  await mountInDocument(<ConversationCentre />);
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  // "dee" is a friend outside every conversation here, so there is always someone to add.
  useFriendsStore
    .getState()
    .applyOverview(anOverview({ friends: [aFriend('bo'), aFriend('cy'), aFriend('dee')] }));
});

afterEach(() => {
  unmountAll();
});

describe('conversation centre', () => {
  it('invites to pick a conversation when nothing is shown', async () => {
    await mountInDocument(<ConversationCentre />);
    expect(byTestId('centre-empty')?.textContent).toContain('Choose a conversation');
    expect(byTestId('centre-empty')?.textContent).toContain('No open conversation');
    expect(byTestId('messages-stub')).toBeNull();
  });

  it.each([
    [
      'an owned group',
      ownedGroup,
      [
        'conversation-call',
        'conversation-join-voice',
        'conversation-add-people',
        'conversation-rename',
      ],
    ],
    ['a group of someone else', joinedGroup, ['conversation-call', 'conversation-join-voice']],
    [
      'a direct conversation',
      direct,
      ['conversation-call', 'conversation-join-voice', 'conversation-add-people'],
    ],
  ])('offers %s its actions', async (_, summary, expected) => {
    await show(summary);
    expect(actions()).toEqual(expected);
  });

  it('offers no one to add when every friend is already in', async () => {
    useFriendsStore.getState().applyOverview(anOverview({ friends: [aFriend('bo')] }));
    await show(direct);
    expect(actions()).not.toContain('conversation-add-people');
  });

  it('describes a group: members with owners, voice with mutes', async () => {
    useVoiceStore.getState().setConversationParticipantsSnapshot(['g1'], {
      g1: [aParticipant('bo', { displayName: 'Bo', isMuted: true })],
    });
    await show(ownedGroup);
    const header = document.querySelector('.conversation-centre__header')?.textContent ?? '';
    expect(header).toContain('GR');
    expect(header).toContain('Group chat');
    expect(header).toContain('Ada, Bo, Cy');
    expect(header).toContain('3 members / group chat');
    expect(header).toContain('In voice 1');
    expect(byTestId('conversation-member-pills')?.textContent).toBe('Ada / ownerBoCy');
    expect(byTestId('conversation-voice-pills')?.textContent).toBe('Bo / muted');
    expect(byTestId('messages-stub')?.textContent).toContain('3 members');
  });

  it('describes a direct conversation and its empty call', async () => {
    await show(direct);
    const header = document.querySelector('.conversation-centre__header')?.textContent ?? '';
    expect(header).toContain('Direct message line with @bo.sea');
    expect(header).toContain('Last message:');
    expect(byTestId('conversation-no-voice')?.textContent).toBe('No one is in voice');
    expect(byTestId('messages-stub')?.textContent).toContain('@bo.sea');
  });

  it('shows a draft contact without actions until a first message', async () => {
    useWorkspaceStore.getState().setSelectedDirectContact(aDraftContact('eve'));
    await mountInDocument(<ConversationCentre />);
    expect(byTestId('centre-title')?.textContent).toBe('Name eve');
    expect(byTestId('conversation-actions')).toBeNull();
    expect(byTestId('conversation-member-pills')?.textContent).toBe('Ortak sunucu yok');
    expect(byTestId('conversation-no-voice')).toBeNull();
    expect(byTestId('messages-stub')?.dataset.conversationId).toBe('');
    expect(byTestId('messages-stub')?.textContent).toContain('@eve');
  });

  it.each([
    [
      'the user blocked',
      { blockedUsers: [aBlockedUser('bo')] },
      'You blocked this person. Earlier messages stay visible.',
      'You blocked this person. Unblock them to write.',
    ],
    [
      'the other person blocked',
      { blockedByUsers: [aBlockedUser('bo')] },
      'This person blocked you. Earlier messages stay visible, but you cannot reply.',
      'This person is not accepting messages from you.',
    ],
  ])('takes the calls away when %s', async (_, blocks, summary, notice) => {
    useFriendsStore.getState().applyOverview(anOverview({ friends: [aFriend('dee')], ...blocks }));
    await show(direct);
    expect(actions()).toEqual(['conversation-add-people']);
    expect(byTestId('conversation-summary-text')?.textContent).toBe(summary);
    expect(byTestId('messages-stub')?.dataset.notice).toBe(notice);
  });

  it('says a block also for a draft', async () => {
    useFriendsStore.getState().applyOverview(anOverview({ blockedByUsers: [aBlockedUser('eve')] }));
    useWorkspaceStore.getState().setSelectedDirectContact(aDraftContact('eve'));
    await mountInDocument(<ConversationCentre />);
    expect(byTestId('conversation-summary-text')?.textContent).toBe(
      'This person blocked you. You cannot send messages.',
    );
  });

  it('swaps joining for leaving in the call and waits while connecting', async () => {
    await show(ownedGroup);
    act(() => {
      useVoiceStore.getState().setActiveConversation('g1');
    });
    expect(actions()).toContain('conversation-leave-voice');
    expect(actions()).not.toContain('conversation-join-voice');
    act(() => {
      useVoiceStore.getState().setConnecting(true);
    });
    const call = byTestId('conversation-call');
    expect(call?.textContent).toBe('Connecting...');
    expect(call?.hasAttribute('disabled')).toBe(true);
  });
});
