// Navigation against the stores with fake API answers; the hub is replaced, it has its own tests.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { notificationApi } from '../api/notificationApi';
import { serverApi } from '../api/serverApi';
import { realtimeHooks } from '../realtime/voiceHooks';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { useConversationStore } from '../stores/conversationStore';
import { aChannel, aNotification, aServer, aSummary } from '../stores/fixtures.testkit';
import { useNotificationStore } from '../stores/notificationStore';
import { resetSignedInStores } from '../stores/resetSignedInStores';
import { useServerStore } from '../stores/serverStore';
import { useVoiceStore } from '../stores/voiceStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { openServer, selectChannel, selectHome } from './navigation';

const hub = vi.hoisted(() => ({ joinServer: vi.fn(() => Promise.resolve()) }));
vi.mock('../realtime/hub', () => hub);

const text = aChannel('t1', 'text');
const otherText = aChannel('t2', 'text');
const voice = aChannel('v1', 'voice');

beforeEach(() => {
  resetSignedInStores();
  useNotificationStore.getState().reset();
  useServerStore.getState().setServers([aServer('s1')]);
  useServerStore.getState().setChannels('s1', [text, otherText, voice]);
  useServerStore.getState().setActiveServer('s1');
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('select channel', () => {
  beforeEach(() => {
    useChannelReadStateStore.getState().setServerSnapshots(
      ['t2'],
      [
        {
          channelId: 't2',
          unreadCount: 5,
          firstUnreadAt: null,
          firstUnreadMessageId: null,
          lastReadAt: null,
          lastReadMessageId: null,
        },
      ],
    );
    useNotificationStore.getState().applyCenterSnapshot({
      notifications: [aNotification({ id: 'n1', serverId: 's1', channelId: 't2' })],
      channelTagCounts: { t2: 1 },
      unreadCount: 1,
    });
    useVoiceStore.getState().setActiveScreenShareUserId('u9');
  });

  it('reads a text channel: count cleared, notifications read here and at the service', async () => {
    const markRead = vi.spyOn(notificationApi, 'markRead').mockResolvedValue();
    await selectChannel(otherText);

    const servers = useServerStore.getState();
    expect([servers.activeChannelId, servers.activeTextChannelId]).toEqual(['t2', 't2']);
    expect(useChannelReadStateStore.getState().counts.t2).toBe(0);
    expect(useNotificationStore.getState().unreadCount).toBe(0);
    expect(markRead).toHaveBeenCalledWith({ channelId: 't2' });
    expect(useVoiceStore.getState().activeScreenShareUserId).toBeNull();
  });

  it('keeps the channel selected when the service cannot mark it read', async () => {
    vi.spyOn(notificationApi, 'markRead').mockRejectedValue(new Error('offline'));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await selectChannel(otherText);
    expect(useServerStore.getState().activeChannelId).toBe('t2');
  });

  it('joins a voice channel and keeps the text channel to come back to', async () => {
    const join = vi.spyOn(realtimeHooks, 'joinVoiceChannel').mockResolvedValue();
    const markRead = vi.spyOn(notificationApi, 'markRead').mockResolvedValue();
    await selectChannel(voice);

    const servers = useServerStore.getState();
    expect([servers.activeChannelId, servers.activeTextChannelId]).toEqual(['v1', 't1']);
    expect(join).toHaveBeenCalledWith('v1');
    expect(markRead).not.toHaveBeenCalled();
    expect(useChannelReadStateStore.getState().counts.t2).toBe(5);
  });
});

describe('open server', () => {
  it('selects it at once, then corrects a channel the loaded list no longer has', async () => {
    useServerStore.getState().setServers([aServer('s1'), aServer('s2')]);
    useServerStore.getState().setChannels('s2', [aChannel('old', 'text', 's2')]);
    useWorkspaceStore.getState().setActiveWorkspace('friends');
    const loaded = [aChannel('v2', 'voice', 's2'), aChannel('fresh', 'text', 's2')];
    vi.spyOn(serverApi, 'getServer').mockResolvedValue(aServer('s2'));
    vi.spyOn(serverApi, 'getChannelCategories').mockResolvedValue([]);
    vi.spyOn(serverApi, 'getChannels').mockResolvedValue(loaded);
    vi.spyOn(serverApi, 'getMembers').mockResolvedValue([]);
    vi.spyOn(serverApi, 'getMemberDirectoryPage').mockResolvedValue({
      members: [],
      nextCursor: null,
    });
    vi.spyOn(serverApi, 'getChannelReadStates').mockResolvedValue([]);
    vi.spyOn(serverApi, 'getRoles').mockResolvedValue([]);
    vi.spyOn(serverApi, 'getCommands').mockResolvedValue([]);
    vi.spyOn(serverApi, 'getVoiceState').mockResolvedValue([]);

    const opening = openServer('s2');
    expect(useServerStore.getState().activeServerId).toBe('s2');
    expect(useWorkspaceStore.getState().activeWorkspace).toBe('server');
    expect(hub.joinServer).toHaveBeenCalledWith('s2');
    await opening;

    const servers = useServerStore.getState();
    expect([servers.activeChannelId, servers.activeTextChannelId]).toEqual(['fresh', 'fresh']);
  });
});

describe('select home', () => {
  it('opens the newest conversation when nothing is selected', () => {
    useConversationStore
      .getState()
      .setConversationSummaries([
        aSummary({ id: 'old', lastMessageAt: '2026-01-01T00:00:00Z' }),
        aSummary({ id: 'new', lastMessageAt: '2026-03-01T00:00:00Z' }),
      ]);
    selectHome();
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'friends',
      selectedConversationId: 'new',
    });
  });

  it('keeps what the home space had selected', () => {
    useConversationStore.getState().setConversationSummaries([aSummary({ id: 'new' })]);
    useWorkspaceStore.getState().setSelectedConversationId('kept');
    selectHome();
    expect(useWorkspaceStore.getState().selectedConversationId).toBe('kept');
  });
});
