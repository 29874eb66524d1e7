// A message link in the page address: read, then the server and channel opened and the jump queued.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../i18n';
import { useAuthStore } from '../stores/authStore';
import { useChannelMessageStore } from '../stores/channelMessageStore';
import { aChannel, aServer } from '../stores/fixtures.testkit';
import { resetSignedInStores } from '../stores/resetSignedInStores';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import * as navigation from '../workspace/navigation';
import { openJumpLink, parseJumpParameter } from './jumpLink';
import { markFirstLoadSettled } from './workspaceReady';

const target = { serverId: 's2', channelId: 't2', messageId: 'm9', source: 'reply' } as const;

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useAuthStore.setState({ isAuthenticated: true });
  markFirstLoadSettled();
  useToastStore.setState({ toasts: [] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(navigation, 'selectChannel').mockResolvedValue();
  vi.spyOn(navigation, 'openServer').mockImplementation((serverId) => {
    useServerStore.getState().setActiveServer(serverId);
    useServerStore
      .getState()
      .setChannels(serverId, [aChannel('t1', 'text', serverId), aChannel('t2', 'text', serverId)]);
    return Promise.resolve();
  });
});

afterEach(() => {
  vi.restoreAllMocks();
  useAuthStore.setState({ user: null, isAuthenticated: false });
});

describe('message links', () => {
  it.each([
    ['s2/t2/m9', target],
    [' s2/t2/m9 ', target],
    ['s2/t2', null],
    ['s2/t2/m9/extra', null],
    ['s2/../m9', null],
    ['s2//m9', null],
    [null, null],
  ])('reads %j', (value, expected) => {
    expect(parseJumpParameter(value)).toEqual(expected);
  });

  it('opens the server and the channel and queues the jump', async () => {
    useServerStore.setState({ servers: [aServer('s1'), aServer('s2')] });
    await openJumpLink(target);
    expect(navigation.openServer).toHaveBeenCalledWith('s2');
    expect(vi.mocked(navigation.selectChannel).mock.calls[0]?.[0].id).toBe('t2');
    expect(useChannelMessageStore.getState().pendingJumpTarget).toEqual(target);
  });

  it.each([
    ['a server the user is not in', [aServer('s1')], 't2'],
    ['a channel the server does not have', [aServer('s2')], 'gone'],
  ])('tells the user when the link points at %s', async (_case, servers, channelId) => {
    useServerStore.setState({ servers });
    await openJumpLink({ ...target, channelId });
    expect(useChannelMessageStore.getState().pendingJumpTarget).toBeNull();
    expect(navigation.selectChannel).not.toHaveBeenCalled();
    expect(useToastStore.getState().toasts.map((toast) => toast.message)).toEqual([
      'The link could not be opened.',
    ]);
  });
});
