import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../../core/api/conversationApi';
import { userApi } from '../../core/api/userApi';
import type { ProfileSummary } from '../../core/records';
import { useProfileModalStore } from '../../core/stores/profileModalStore';
import { useWorkspaceStore } from '../../core/stores/workspaceStore';
import { settle } from '../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { ProfileDialog } from './ProfileDialog';
import { noteOnFile, signInWithServer, toastTexts, typeNote } from './profiles.testkit';

function aProfile(fields: Partial<ProfileSummary> = {}): ProfileSummary {
  return {
    userId: 'u2',
    username: 'bo',
    displayName: 'Bo',
    avatarUrl: null,
    status: 'dnd',
    isCurrentUser: false,
    isBot: false,
    isFriend: true,
    friendsSince: '2025-03-04T10:00:00Z',
    directConversationId: 'dm1',
    mutualServers: [],
    mutualFriends: [],
    ...fields,
  };
}

function dialog(): HTMLElement | null {
  return document.querySelector('[data-testid="profile-dialog"]');
}

function messageButton(): HTMLButtonElement | null {
  return (
    [...(dialog()?.querySelectorAll('button') ?? [])].find((button) =>
      button.textContent.includes('Send Message'),
    ) ?? null
  );
}

async function open(userId: string, serverId: string | null) {
  await mountInDocument(<ProfileDialog />);
  await act(async () => {
    useProfileModalStore.getState().openProfile(userId, serverId);
    await Promise.resolve();
  });
  await settle();
}

async function pressEscape() {
  await act(async () => {
    document.activeElement?.dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }),
    );
    await Promise.resolve();
  });
}

beforeEach(() => {
  signInWithServer();
});

afterEach(() => {
  unmountAll();
});

describe('profile dialog', () => {
  it('shows the server name with the nickname chip, friendship and join badges', async () => {
    noteOnFile('owes me lunch');
    vi.spyOn(userApi, 'getProfileSummary').mockResolvedValue(aProfile());
    await open('u2', 's1');

    expect(dialog()?.querySelector('[data-testid="profile-title"]')?.textContent).toBe('Captain');
    expect(dialog()?.querySelector('[data-testid="profile-nickname"]')?.textContent).toBe(
      'In this server: Captain',
    );
    const badges = [...(dialog()?.querySelectorAll('.badge') ?? [])].map((b) => b.textContent);
    expect(badges[0]).toBe('Do not disturb');
    expect(badges[1]).toBe('Friend • March 04, 2025');
    expect(badges[2]).toMatch(/^Joined /);
    expect(dialog()?.querySelector('textarea')?.value).toBe('owes me lunch');
  });

  it.each([
    ['oneself', aProfile({ userId: 'me', isCurrentUser: true, isFriend: false }), 'me'],
    ['a bot', aProfile({ isBot: true }), 'u2'],
  ])('offers no message to %s', async (_case, summary, userId) => {
    noteOnFile('');
    vi.spyOn(userApi, 'getProfileSummary').mockResolvedValue(summary);
    await open(userId, null);
    expect(dialog()).not.toBeNull();
    expect(messageButton()).toBeNull();
  });

  it('says so and closes when the profile cannot be loaded', async () => {
    noteOnFile('');
    vi.spyOn(userApi, 'getProfileSummary').mockRejectedValue(new Error('offline'));
    await open('u2', 's1');
    expect(userApi.getProfileSummary).toHaveBeenCalledTimes(1);
    expect(toastTexts()).toEqual(['Could not load the profile.']);
    expect(useProfileModalStore.getState().profile).toBeNull();
  });

  it('saves a changed note before Escape closes it', async () => {
    const { save, answerSaves } = noteOnFile('');
    vi.spyOn(userApi, 'getProfileSummary').mockResolvedValue(aProfile());
    await open('u2', 's1');
    await typeNote('owes me lunch');
    await pressEscape();
    expect(save).toHaveBeenCalledExactlyOnceWith('u2', 'owes me lunch');
    expect(useProfileModalStore.getState().profile).not.toBeNull();
    await answerSaves();
    expect(useProfileModalStore.getState().profile).toBeNull();
  });

  it('opens the conversation, saves the note and closes on Send Message', async () => {
    const { save, answerSaves } = noteOnFile('');
    vi.spyOn(userApi, 'getProfileSummary').mockResolvedValue(
      aProfile({ isFriend: false, directConversationId: null }),
    );
    const create = vi
      .spyOn(conversationApi, 'createDirectConversation')
      .mockRejectedValueOnce(new Error('offline'));
    await open('u2', 's1');
    await typeNote('new');

    await act(async () => {
      messageButton()?.click();
      await Promise.resolve();
    });
    await settle();
    expect(toastTexts()).toEqual(['The direct message could not be opened.']);
    expect(useProfileModalStore.getState().profile).not.toBeNull();

    create.mockResolvedValueOnce({
      id: 'dm-new',
      type: 'direct',
      name: null,
      members: [],
      lastMessage: null,
      lastMessageAt: null,
      updatedAt: '2026-01-01T00:00:00Z',
    });
    await act(async () => {
      messageButton()?.click();
      await Promise.resolve();
    });
    await settle();
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('dm-new');
    expect(save).toHaveBeenCalledExactlyOnceWith('u2', 'new');
    await answerSaves();
    expect(useProfileModalStore.getState().profile).toBeNull();
  });
});
