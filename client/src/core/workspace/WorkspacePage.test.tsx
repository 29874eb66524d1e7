// The page's first load and teardown, with the load steps replaced: they have tests of their own.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../i18n';
import { signedInUser } from '../realtime/fakeHubLink.testkit';
import { useAuthStore } from '../stores/authStore';
import { aServer } from '../stores/fixtures.testkit';
import { useNotificationStore } from '../stores/notificationStore';
import { resetSignedInStores } from '../stores/resetSignedInStores';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { WorkspacePage } from './WorkspacePage';

const realtime = vi.hoisted(() => ({
  loadWorkspaceData: vi.fn(),
  stopSignalR: vi.fn(() => Promise.resolve()),
}));
vi.mock('../realtime', () => realtime);
const navigation = vi.hoisted(() => ({
  openServer: vi.fn(() => Promise.resolve()),
  selectChannel: vi.fn(),
  selectHome: vi.fn(),
  leaveVoiceFromCentre: vi.fn(),
}));
vi.mock('./navigation', () => navigation);

function text(): string {
  return document.body.textContent;
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  realtime.loadWorkspaceData.mockReset();
  realtime.stopSignalR.mockClear();
  navigation.openServer.mockClear();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('workspace page', () => {
  it('shows the loading card until the load ends, then opens the first server', async () => {
    let finish: (value: unknown) => void = () => undefined;
    realtime.loadWorkspaceData.mockReturnValue(
      new Promise((resolve) => {
        finish = resolve;
      }),
    );
    await mountInDocument(<WorkspacePage />);
    expect(text()).toContain('Preparing the control layer');

    await act(async () => {
      finish({ servers: [aServer('s1'), aServer('s2')], conversations: [] });
      await Promise.resolve();
    });
    expect(navigation.openServer).toHaveBeenCalledExactlyOnceWith('s1');
    expect(text()).not.toContain('Preparing the control layer');
  });

  it('closes the loading card on a failed server list and shows the empty workspace', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    realtime.loadWorkspaceData.mockRejectedValue(new Error('503'));
    await mountInDocument(<WorkspacePage />, () => Promise.resolve());
    await act(() => Promise.resolve());
    expect(text()).toContain('You do not have a workspace yet');
    expect(navigation.openServer).not.toHaveBeenCalled();
  });

  it('resets the notifications and stops the hub when it goes away', async () => {
    realtime.loadWorkspaceData.mockResolvedValue({ servers: [], conversations: [] });
    await mountInDocument(<WorkspacePage />);
    useNotificationStore
      .getState()
      .applyCenterSnapshot({ notifications: [], channelTagCounts: {}, unreadCount: 4 });
    unmountAll();
    expect(useNotificationStore.getState().unreadCount).toBe(0);
    expect(realtime.stopSignalR).toHaveBeenCalled();
  });
});
