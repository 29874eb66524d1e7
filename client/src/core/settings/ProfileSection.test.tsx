import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { aBlockedUser, anOverview } from '../../messaging/friends/friends.testkit';
import { friendsApi } from '../api/friendsApi';
import { userApi } from '../api/userApi';
import { installDesktopHost, removeDesktopHost } from '../host/fakeBridge.testkit';
import type { FakeBridge } from '../host/fakeBridge.testkit';
import { setLanguagePreference } from '../i18n';
import type { User } from '../records';
import { signedInUser } from '../realtime/fakeHubLink.testkit';
import { useAuthStore } from '../stores/authStore';
import { useFriendsStore } from '../stores/friendsStore';
import { resetSignedInStores } from '../stores/resetSignedInStores';
import { useToastStore } from '../stores/toastStore';
import { apiFailure } from '../testing/apiFailure.testkit';
import { settle, typeInto } from '../testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { click } from '../ui/keyboard.testkit';
import { profileUpdateOf } from './profileActions';
import { ProfileSection } from './ProfileSection';

function one(id: string): HTMLElement {
  const element = document.querySelector<HTMLElement>(`[data-testid="${id}"]`);
  if (!element) throw new Error(`no element with data-testid ${id}`);
  return element;
}
const input = (id: string) => one(id) as HTMLInputElement;
const textArea = (id: string) => one(id) as HTMLTextAreaElement;
const button = (id: string) => one(id) as HTMLButtonElement;
const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => [type, message]);
const ownUser = () => useAuthStore.getState().user;

async function typeIntoArea(area: HTMLTextAreaElement, value: string): Promise<void> {
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')?.set;
  await act(async () => {
    setter?.call(area, value);
    area.dispatchEvent(new Event('input', { bubbles: true }));
    await Promise.resolve();
  });
}

function signIn(fields: Partial<User> = {}) {
  useAuthStore.setState({ user: { ...signedInUser, ...fields }, isAuthenticated: true });
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  localStorage.clear();
  useToastStore.setState({ toasts: [] });
  signIn({ aboutMe: 'Sails a lot', pronouns: 'she/her' });
});

afterEach(() => {
  unmountAll();
  removeDesktopHost();
});

describe('the profile update', () => {
  it.each([
    [
      'texts are trimmed',
      { displayName: ' Ada ', pronouns: ' she ', aboutMe: ' hi ' },
      { displayName: 'Ada', pronouns: 'she', aboutMe: 'hi' },
    ],
    [
      'blank about-me and pronouns are cleared, not sent',
      { displayName: 'Ada', pronouns: '  ', aboutMe: '\n ' },
      { displayName: 'Ada', clearPronouns: true, clearAboutMe: true },
    ],
  ])('%s', (_name, fields, body) => {
    expect(profileUpdateOf(fields)).toStrictEqual(body);
  });
});

describe('own profile', () => {
  it('saving a blank about-me sends clearAboutMe and takes the answer into the own user', async () => {
    const updateMe = vi
      .spyOn(userApi, 'updateMe')
      .mockResolvedValue({ ...signedInUser, displayName: 'Ada L', pronouns: 'she/her' });
    await mountInDocument(<ProfileSection />);
    await typeInto(input('profile-display-name'), ' Ada L ');
    await typeIntoArea(textArea('profile-about-me'), '  ');
    expect(one('profile-editor').textContent).toContain('2/1000');

    click(one('profile-save'));
    await settle();

    expect(updateMe).toHaveBeenCalledExactlyOnceWith({
      displayName: 'Ada L',
      pronouns: 'she/her',
      clearAboutMe: true,
    });
    expect(ownUser()).toMatchObject({ displayName: 'Ada L', aboutMe: null, pronouns: 'she/her' });
    expect(toasts()).toEqual([['success', 'Profile updated.']]);
  });

  it('cannot save a blank display name', async () => {
    const updateMe = vi.spyOn(userApi, 'updateMe');
    await mountInDocument(<ProfileSection />);
    await typeInto(input('profile-display-name'), '   ');
    expect(button('profile-save').disabled).toBe(true);
    act(() => {
      one('profile-save').closest('form')?.requestSubmit();
    });
    expect(updateMe).not.toHaveBeenCalled();
  });

  it('a failed save shows the fallback and keeps the own user', async () => {
    vi.spyOn(userApi, 'updateMe').mockRejectedValue(apiFailure(500, {}));
    await mountInDocument(<ProfileSection />);
    await typeInto(input('profile-display-name'), 'Other');
    click(one('profile-save'));
    await settle();
    expect(toasts()).toEqual([['error', 'Could not update your profile.']]);
    expect(ownUser()?.displayName).toBe('Ada');
  });

  it('the fields follow the own user when it changes elsewhere', async () => {
    await mountInDocument(<ProfileSection />);
    act(() => {
      useAuthStore.getState().updateUser({ displayName: 'Ada Lovelace', aboutMe: null });
    });
    expect(input('profile-display-name').value).toBe('Ada Lovelace');
    expect(textArea('profile-about-me').value).toBe('');
    expect(input('profile-pronouns').value).toBe('she/her');
  });
});

describe('avatar', () => {
  let bridge: FakeBridge;
  const png = new File([new Uint8Array([137, 80, 78, 71])], 'me.png', { type: 'image/png' });

  beforeEach(() => {
    bridge = installDesktopHost();
    vi.spyOn(userApi, 'createAvatarUploadSession').mockResolvedValue({
      uploadUrl: 'http://127.0.0.1:5080/storage/upload',
      fields: { key: 'avatars/me.png', policy: 'p' },
      objectKey: 'avatars/me.png',
      publicUrl: 'http://127.0.0.1:5080/storage/avatars/me.png',
    });
  });

  async function choose(file: File) {
    const chooser = input('avatar-input');
    Object.defineProperty(chooser, 'files', { value: [file], configurable: true });
    act(() => {
      chooser.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await settle();
  }

  it('uploads through the host and takes name and picture from the completion', async () => {
    bridge.respond('upload_presigned_post', null);
    const complete = vi
      .spyOn(userApi, 'finalizeAvatarUpload')
      .mockResolvedValue({ ...signedInUser, displayName: 'Ada', avatarUrl: '/a/me.png' });
    await mountInDocument(<ProfileSection />);
    expect(button('avatar-remove').disabled).toBe(true);

    await choose(png);

    expect(userApi.createAvatarUploadSession).toHaveBeenCalledWith({
      fileName: 'me.png',
      contentType: 'image/png',
      size: 4,
    });
    expect(bridge.calls.map((call) => [call.name, call.args?.fileBytes])).toEqual([
      ['upload_presigned_post', [137, 80, 78, 71]],
    ]);
    expect(complete).toHaveBeenCalledExactlyOnceWith('avatars/me.png');
    expect(ownUser()?.avatarUrl).toBe('/a/me.png');
    expect(toasts()).toEqual([['success', 'Avatar updated.']]);
    expect(button('avatar-remove').disabled).toBe(false);
  });

  it('a failed transfer shows the avatar fallback and completes nothing', async () => {
    bridge.fail('upload_presigned_post', 'Bağlantı kurulamadı');
    const complete = vi.spyOn(userApi, 'finalizeAvatarUpload');
    await mountInDocument(<ProfileSection />);
    await choose(png);
    expect(complete).not.toHaveBeenCalled();
    expect(ownUser()?.avatarUrl).toBeNull();
    expect(toasts()).toEqual([['error', 'Could not update the avatar.']]);
  });

  it('removes the picture', async () => {
    signIn({ avatarUrl: '/a/old.png' });
    vi.spyOn(userApi, 'deleteAvatar').mockResolvedValue({ ...signedInUser, avatarUrl: null });
    await mountInDocument(<ProfileSection />);
    click(one('avatar-remove'));
    await settle();
    expect(ownUser()?.avatarUrl).toBeNull();
    expect(toasts()).toEqual([['success', 'Avatar removed.']]);
  });
});

describe('privacy and blocks', () => {
  it('the direct-message switch sends the opposite and keeps what the service answers', async () => {
    const updateMe = vi
      .spyOn(userApi, 'updateMe')
      .mockResolvedValue({ ...signedInUser, allowDirectMessagesFromNonFriends: false });
    await mountInDocument(<ProfileSection />);
    click(one('switch-direct-messages'));
    await settle();
    expect(updateMe).toHaveBeenCalledExactlyOnceWith({ allowDirectMessagesFromNonFriends: false });
    expect(ownUser()?.allowDirectMessagesFromNonFriends).toBe(false);
    expect(one('switch-direct-messages').getAttribute('aria-checked')).toBe('false');
    expect(toasts()).toEqual([['success', 'Direct messages from non-friends are now off.']]);
  });

  it('lists the blocked users and unblocks one, then reloads the overview', async () => {
    useFriendsStore
      .getState()
      .applyOverview(anOverview({ blockedUsers: [aBlockedUser('bo'), aBlockedUser('cem')] }));
    const unblock = vi.spyOn(friendsApi, 'unblockUser').mockResolvedValue(undefined);
    vi.spyOn(friendsApi, 'getOverview').mockResolvedValue(
      anOverview({ blockedUsers: [aBlockedUser('cem')] }),
    );
    await mountInDocument(<ProfileSection />);
    const card = one('blocked-users');
    expect(card.textContent).toContain('2 people');
    expect(card.textContent).toContain('Blocked on February 01, 2026');

    click(one('blocked-unblock'));
    await settle();
    expect(unblock).toHaveBeenCalledExactlyOnceWith('bo');
    expect(toasts()).toEqual([['success', 'User unblocked.']]);
    expect(card.querySelectorAll('[data-testid="blocked-user"]')).toHaveLength(1);
  });

  it('says when nobody is blocked', async () => {
    await mountInDocument(<ProfileSection />);
    expect(one('blocked-users').textContent).toContain('You have not blocked anyone.');
  });
});
