// The channel panel's header and the hub group it holds while shown.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { messageApi } from '../../core/api/messageApi';
import { setLanguagePreference } from '../../core/i18n';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { aChannel, aMember, aServer } from '../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { ChannelPanel } from './ChannelPanel';

const realtime = vi.hoisted(() => ({
  joinChannel: vi.fn(() => Promise.resolve()),
  leaveChannel: vi.fn(() => Promise.resolve()),
}));
vi.mock('../../core/realtime', () => realtime);
vi.mock('../attachments/usePendingAttachments', () => ({
  usePendingAttachments: () => ({
    attachments: [],
    addFiles: () => undefined,
    remove: () => undefined,
    clear: () => undefined,
    patch: () => undefined,
    canAddMore: true,
    hasAny: false,
  }),
}));

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useServerStore.getState().setMembers('s1', [aMember('me'), aMember('u2'), aMember('u3')]);
  vi.spyOn(messageApi, 'getMessages').mockResolvedValue({
    messages: [],
    hasMore: false,
    oldestId: null,
  });
  vi.spyOn(messageApi, 'updateReadState').mockRejectedValue(new Error('not here'));
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  realtime.joinChannel.mockClear();
  realtime.leaveChannel.mockClear();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('channel panel', () => {
  it('shows the name, the topic and the loaded member count, and holds the channel group', async () => {
    const channel = { ...aChannel('t1', 'text'), name: 'general', topic: 'Daily talk' };
    const view = await mountInDocument(
      <ChannelPanel channel={channel} server={aServer('s1')} focusText="Server focus" />,
    );
    expect(view.querySelector('[data-testid="centre-channel-name"]')?.textContent).toBe('general');
    expect(view.querySelector('[data-testid="channel-topic"]')?.textContent).toBe('Daily talk');
    expect(view.querySelector('[data-testid="channel-member-count"]')?.textContent).toBe(
      '3 members',
    );
    expect(realtime.joinChannel).toHaveBeenCalledWith('t1');
    unmountAll();
    expect(realtime.leaveChannel).toHaveBeenCalledWith('t1');
  });

  it('shows the focus text for a channel without a topic', async () => {
    const channel = { ...aChannel('t1', 'text'), topic: '  ' };
    const view = await mountInDocument(
      <ChannelPanel channel={channel} server={aServer('s1')} focusText="Server focus" />,
    );
    expect(view.querySelector('[data-testid="channel-topic"]')?.textContent).toBe('Server focus');
  });
});
