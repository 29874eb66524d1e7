import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authApi } from '../api/authApi';
import { inviteApi } from '../api/inviteApi';
import { serverApi } from '../api/serverApi';
import { setLanguagePreference } from '../i18n';
import type { AuthResponse } from '../records';
import { useAuthStore } from '../stores/authStore';
import { aServer } from '../stores/fixtures.testkit';
import * as presence from '../stores/setPresence';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { apiFailure, networkFailure } from '../testing/apiFailure.testkit';
import * as navigation from '../workspace/navigation';
import { handledHandoffCodes, handledInviteCodes } from './handledCodes';
import { exchangeHandoff } from './handoffExchange';
import { isGuardedKey, allowsContextMenu } from './inputGuards';
import { openInvite } from './inviteOpening';
import { deliverInvite, usePendingInviteStore } from './pendingInvite';
import { dispatchTrayAction } from './trayActions';
import { markFirstLoadSettled, markFirstLoadStarted } from './workspaceReady';

const alreadyMember = apiFailure(409, { code: 'invites.already_member' });
const signedIn: AuthResponse = {
  user: { id: 'u1', username: 'robin', displayName: 'Robin', email: 'r@example.test' },
  accessToken: 'access',
  refreshToken: 'refresh',
} as AuthResponse;

const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => [type, message]);

beforeEach(() => {
  setLanguagePreference('en');
  // Signed in with the first workspace load over.
  useAuthStore.setState({ isAuthenticated: true });
  markFirstLoadSettled();
  vi.spyOn(navigation, 'openServer').mockResolvedValue();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
  handledHandoffCodes.clear();
  handledInviteCodes.clear();
  useServerStore.setState({ servers: [] });
  useToastStore.setState({ toasts: [] });
  usePendingInviteStore.setState({ code: null });
  useAuthStore.setState({ user: null, isAuthenticated: false });
  setLanguagePreference('system');
});

describe('invite opening', () => {
  it('joins, puts the server in the list, opens it, and runs once per code', async () => {
    useServerStore.setState({ servers: [aServer('s0')] });
    const join = vi.spyOn(inviteApi, 'join').mockResolvedValue(aServer('s1'));
    await Promise.all([openInvite('CODE'), openInvite('CODE')]);
    expect(join).toHaveBeenCalledTimes(1);
    expect(useServerStore.getState().servers.map((server) => server.id)).toEqual(['s0', 's1']);
    expect(navigation.openServer).toHaveBeenCalledWith('s1');
    expect(toasts()).toEqual([['success', 'Invite accepted']]);
  });

  it('opens the server directly when the user is already in it, fetching it when not listed', async () => {
    vi.spyOn(inviteApi, 'join').mockRejectedValue(alreadyMember);
    vi.spyOn(inviteApi, 'get').mockResolvedValue({ serverId: 's2' } as never);
    vi.spyOn(serverApi, 'getServer').mockResolvedValue(aServer('s2', { name: 'Reef' }));
    await openInvite('CODE');
    expect(useServerStore.getState().servers.map((server) => server.name)).toEqual(['Reef']);
    expect(navigation.openServer).toHaveBeenCalledWith('s2');
    expect(toasts()).toEqual([['info', 'You were already in this server, so it opened directly']]);
  });

  it.each([
    ['the join fails', () => vi.spyOn(inviteApi, 'join').mockRejectedValue(networkFailure())],
    [
      'the lookup after a membership conflict fails',
      () => {
        vi.spyOn(inviteApi, 'join').mockRejectedValue(alreadyMember);
        vi.spyOn(inviteApi, 'get').mockRejectedValue(networkFailure());
      },
    ],
  ])('shows an error and lets the code be tried again when %s', async (_, arrange) => {
    arrange();
    await openInvite('CODE');
    expect(navigation.openServer).not.toHaveBeenCalled();
    expect(toasts()).toHaveLength(1);
    expect(toasts()[0]?.[0]).toBe('error');
    expect(handledInviteCodes.take('CODE')).toBe(true);
  });

  it('opens the joined server only after the first workspace load, which would replace it', async () => {
    vi.spyOn(inviteApi, 'join').mockResolvedValue(aServer('s1'));
    markFirstLoadStarted();
    const opening = openInvite('CODE');
    await vi.waitFor(() => expect(inviteApi.join).toHaveBeenCalled());
    await Promise.resolve();
    expect(navigation.openServer).not.toHaveBeenCalled();
    useServerStore.setState({ servers: [aServer('s0')] });
    markFirstLoadSettled();
    await opening;
    expect(useServerStore.getState().servers.map((server) => server.id)).toEqual(['s0', 's1']);
    expect(navigation.openServer).toHaveBeenCalledWith('s1');
  });

  it('holds an invite that arrives while signed out', () => {
    useAuthStore.setState({ isAuthenticated: false });
    const join = vi.spyOn(inviteApi, 'join').mockResolvedValue(aServer('s1'));
    deliverInvite('LATER');
    expect(usePendingInviteStore.getState().code).toBe('LATER');
    expect(join).not.toHaveBeenCalled();
  });
});

describe('handoff exchange', () => {
  it('signs in, then opens the invite that came with it; a second delivery does nothing', async () => {
    const exchange = vi.spyOn(authApi, 'exchangeHandoff').mockResolvedValue(signedIn);
    const setAuth = vi.spyOn(useAuthStore.getState(), 'setAuth').mockResolvedValue();
    const join = vi.spyOn(inviteApi, 'join').mockResolvedValue(aServer('s1'));
    await Promise.all([exchangeHandoff('H1', 'INV'), exchangeHandoff('H1', 'INV')]);
    expect(exchange).toHaveBeenCalledTimes(1);
    expect(setAuth).toHaveBeenCalledWith(signedIn.user, 'access', 'refresh');
    expect(join).toHaveBeenCalledTimes(1);
  });

  it('reports a failure, opens no invite, and lets the same link be tried again', async () => {
    const exchange = vi
      .spyOn(authApi, 'exchangeHandoff')
      .mockRejectedValueOnce(apiFailure(400, {}))
      .mockResolvedValueOnce(signedIn);
    vi.spyOn(useAuthStore.getState(), 'setAuth').mockResolvedValue();
    const join = vi.spyOn(inviteApi, 'join').mockResolvedValue(aServer('s1'));
    await exchangeHandoff('H1', 'INV');
    expect(toasts()).toEqual([['error', 'Desktop session handoff could not be completed']]);
    expect(join).not.toHaveBeenCalled();
    await exchangeHandoff('H1', null);
    expect(exchange).toHaveBeenCalledTimes(2);
  });
});

describe('tray actions', () => {
  it.each([
    [{ kind: 'setPresence', presence: 'dnd' }, 'dnd'],
    [{ kind: 'setPresence', presence: 'away' }, null],
    [{ kind: 'setPresence', presence: null }, null],
  ] as const)('%o sets presence %s', (action, expected) => {
    const setPresence = vi.spyOn(presence, 'setPresence').mockResolvedValue();
    dispatchTrayAction(action);
    if (expected) expect(setPresence).toHaveBeenCalledWith(expected);
    else expect(setPresence).not.toHaveBeenCalled();
  });

  it('signs out on logout', () => {
    const logout = vi.spyOn(useAuthStore.getState(), 'logout').mockResolvedValue();
    dispatchTrayAction({ kind: 'logout', presence: null });
    expect(logout).toHaveBeenCalledTimes(1);
  });
});

describe('input guards', () => {
  const key = (
    text: string,
    mods: Partial<Record<'ctrl' | 'meta' | 'alt' | 'shift', boolean>> = {},
  ) => ({
    key: text,
    ctrlKey: mods.ctrl ?? false,
    metaKey: mods.meta ?? false,
    altKey: mods.alt ?? false,
    shiftKey: mods.shift ?? false,
  });

  it.each([
    ['Ctrl+R', key('r', { ctrl: true }), true],
    ['Cmd+R', key('r', { meta: true }), true],
    ['F5', key('F5'), true],
    ['F12', key('F12'), true],
    ['Cmd+Option+I', key('i', { meta: true, alt: true }), true],
    ['Ctrl+Shift+I', key('I', { ctrl: true, shift: true }), true],
    ['Ctrl+Shift+J', key('J', { ctrl: true, shift: true }), true],
    ['Ctrl+U', key('u', { ctrl: true }), true],
    ['Cmd+U', key('u', { meta: true }), true],
    ['plain r', key('r'), false],
    ['Ctrl+C', key('c', { ctrl: true }), false],
    ['Ctrl+Shift+R is not Ctrl+R', key('R', { ctrl: true, shift: true }), false],
    ['Ctrl+I (italic)', key('i', { ctrl: true }), false],
  ])('%s guarded: %s', (_, event, guarded) => {
    expect(isGuardedKey(event)).toBe(guarded);
  });

  it('keeps the context menu only on text fields and editable content', () => {
    document.body.innerHTML = `
      <input id="text" type="text"><input id="box" type="checkbox"><textarea id="area"></textarea>
      <div contenteditable="true"><span id="inside">x</span></div><button id="button">b</button>`;
    const allowed = (id: string) => allowsContextMenu(document.getElementById(id));
    expect(['text', 'box', 'area', 'inside', 'button'].map(allowed)).toEqual([
      true,
      false,
      true,
      true,
      false,
    ]);
    document.body.innerHTML = '';
  });
});
