import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MockInstance } from 'vitest';
import { authApi } from '../api/authApi';
import { inviteApi } from '../api/inviteApi';
import { setLanguagePreference } from '../i18n';
import {
  answerLinkConfirmation,
  useLinkConfirmationStore,
} from '../linkConfirmation/linkConfirmationStore';
import type { AuthResponse, InvitePreview, User } from '../records';
import { useAuthStore } from '../stores/authStore';
import type { AuthState } from '../stores/authStore';
import { aServer } from '../stores/fixtures.testkit';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { apiFailure } from '../testing/apiFailure.testkit';
import * as navigation from '../workspace/navigation';
import { handledHandoffCodes, handledInviteCodes } from './handledCodes';
import { handleLinkTarget, usePendingInviteStore } from './pendingInvite';
import { markFirstLoadSettled } from './workspaceReady';

// Someone else's sign-in code or invite, sent as a link to the signed-in user.
const robin = { id: 'u1', username: 'robin', displayName: 'Robin Reef', avatarUrl: null } as User;
const mallory: AuthResponse = {
  user: { id: 'u9', username: 'mallory', displayName: 'Mallory' } as User,
  accessToken: 'mallory-access',
  refreshToken: 'mallory-refresh',
};
const preview = {
  serverId: 's9',
  serverName: 'Lantern Bay',
  serverIconUrl: null,
  memberCount: 3,
} as InvitePreview;

const sessionLink = { handoffCode: 'H1', inviteCode: null };
const inviteLink = { handoffCode: null, inviteCode: 'INV' };

const request = () => useLinkConfirmationStore.getState().request;
const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => [type, message]);

async function answer(accepted: boolean) {
  await vi.waitFor(() => expect(request()).not.toBeNull());
  answerLinkConfirmation(accepted);
  await vi.waitFor(() => expect(request()).toBeNull());
}

// Spies sit on the state object, which every setState copies: the real actions go back after each test.
const realActions = (({ setAuth, logout }) => ({ setAuth, logout }))(useAuthStore.getState());

let exchange: MockInstance<typeof authApi.exchangeHandoff>;
let setAuth: MockInstance<AuthState['setAuth']>;
let logout: MockInstance<AuthState['logout']>;

beforeEach(() => {
  setLanguagePreference('en');
  useAuthStore.setState({ user: robin, isAuthenticated: true });
  markFirstLoadSettled();
  exchange = vi.spyOn(authApi, 'exchangeHandoff').mockResolvedValue(mallory);
  setAuth = vi.spyOn(useAuthStore.getState(), 'setAuth').mockResolvedValue();
  logout = vi.spyOn(useAuthStore.getState(), 'logout').mockResolvedValue();
  vi.spyOn(navigation, 'openServer').mockResolvedValue();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  answerLinkConfirmation(false);
  handledHandoffCodes.clear();
  handledInviteCodes.clear();
  useServerStore.setState({ servers: [] });
  useToastStore.setState({ toasts: [] });
  usePendingInviteStore.setState({ code: null });
  useAuthStore.setState({ ...realActions, user: null, isAuthenticated: false });
  setLanguagePreference('system');
});

describe('a sign-in link', () => {
  it('asks first while signed in, naming the account it would sign out', async () => {
    handleLinkTarget(sessionLink);
    await vi.waitFor(() =>
      expect(request()).toMatchObject({
        kind: 'handoff',
        account: { name: 'Robin Reef', username: 'robin' },
      }),
    );
    expect(exchange).not.toHaveBeenCalled();
  });

  it('changes nothing when declined, and the same link may be opened again', async () => {
    handleLinkTarget(sessionLink);
    await answer(false);
    expect(exchange).not.toHaveBeenCalled();
    expect([logout, setAuth].map((spy) => spy.mock.calls.length)).toEqual([0, 0]);
    expect(useAuthStore.getState().user).toBe(robin);

    handleLinkTarget(sessionLink);
    await answer(true);
    await vi.waitFor(() => expect(exchange).toHaveBeenCalledTimes(1));
  });

  it('when confirmed, signs the current account out before storing the link’s', async () => {
    handleLinkTarget(sessionLink);
    await answer(true);
    await vi.waitFor(() =>
      expect(setAuth).toHaveBeenCalledWith(mallory.user, 'mallory-access', 'mallory-refresh'),
    );
    expect(logout.mock.invocationCallOrder[0]).toBeLessThan(setAuth.mock.invocationCallOrder[0]!);
  });

  it('keeps the current session when the confirmed code is refused', async () => {
    exchange.mockRejectedValue(apiFailure(400, { code: 'auth.handoff_code_invalid' }));
    handleLinkTarget(sessionLink);
    await answer(true);
    await vi.waitFor(() => expect(toasts()).toHaveLength(1));
    expect([logout, setAuth].map((spy) => spy.mock.calls.length)).toEqual([0, 0]);
  });

  it('signs in without asking while nobody is signed in', async () => {
    useAuthStore.setState({ user: null, isAuthenticated: false });
    handleLinkTarget(sessionLink);
    await vi.waitFor(() => expect(setAuth).toHaveBeenCalled());
    expect(request()).toBeNull();
    expect(logout).not.toHaveBeenCalled();
  });
});

describe('an invite link while signed in', () => {
  it('names the server from the invite and joins only once confirmed', async () => {
    vi.spyOn(inviteApi, 'get').mockResolvedValue(preview);
    const join = vi.spyOn(inviteApi, 'join').mockResolvedValue(aServer('s9'));
    handleLinkTarget(inviteLink);
    await vi.waitFor(() =>
      expect(request()).toMatchObject({
        kind: 'invite',
        account: { name: 'Robin Reef' },
        server: { name: 'Lantern Bay', memberCount: 3 },
      }),
    );
    await answer(false);
    expect(join).not.toHaveBeenCalled();

    handleLinkTarget(inviteLink);
    await answer(true);
    await vi.waitFor(() => expect(navigation.openServer).toHaveBeenCalledWith('s9'));
    expect(join).toHaveBeenCalledTimes(1);
  });

  it('opens a server the user is already in without asking', async () => {
    useServerStore.setState({ servers: [aServer('s9')] });
    vi.spyOn(inviteApi, 'get').mockResolvedValue(preview);
    vi.spyOn(inviteApi, 'join').mockRejectedValue(
      apiFailure(409, { code: 'invites.already_member' }),
    );
    handleLinkTarget(inviteLink);
    await vi.waitFor(() => expect(navigation.openServer).toHaveBeenCalledWith('s9'));
    expect(request()).toBeNull();
  });

  it('reports an invite that cannot be read and asks nothing', async () => {
    vi.spyOn(inviteApi, 'get').mockRejectedValue(apiFailure(404, { code: 'invites.not_found' }));
    const join = vi.spyOn(inviteApi, 'join');
    handleLinkTarget(inviteLink);
    await vi.waitFor(() => expect(toasts()).toEqual([['error', 'Invite not found.']]));
    expect(request()).toBeNull();
    expect(join).not.toHaveBeenCalled();
  });
});
