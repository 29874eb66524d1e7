import { beforeEach, describe, expect, it } from 'vitest';
import { correctActiveChannels } from './activeChannelCorrection';
import { aChannel, aMember, aServer, ids } from './fixtures.testkit';
import { useServerStore } from './serverStore';

beforeEach(() => {
  useServerStore.getState().reset();
});

const store = () => useServerStore.getState();
const userIds = (list: readonly { userId: string }[] | undefined) =>
  (list ?? []).map((member) => member.userId);

function loadServer(serverId: string) {
  store().addServer(aServer(serverId));
  store().setChannels(serverId, [
    aChannel(`${serverId}-voice`, 'voice', serverId),
    aChannel(`${serverId}-general`, 'text', serverId),
    aChannel(`${serverId}-random`, 'text', serverId),
  ]);
  store().setMembers(serverId, [aMember('u1'), aMember('u2')]);
  store().setMemberDirectoryPage(serverId, { members: [aMember('u1')], nextCursor: 'next' });
  store().setRoles(serverId, []);
  store().setCommands(serverId, []);
  store().setCategories(serverId, []);
}

describe('member directory', () => {
  it('replaces a listed member in place, appends new ones and keeps the cursor of the page', () => {
    store().setMemberDirectoryPage('s1', {
      members: [aMember('a'), aMember('b'), aMember('c')],
      nextCursor: 'p2',
    });
    store().setMemberDirectoryLoading('s1', true);
    expect(store().memberDirectoryState.s1).toEqual({ nextCursor: 'p2', loading: true });

    store().appendMemberDirectoryPage('s1', {
      members: [aMember('b', { displayName: 'B renamed' }), aMember('d')],
      nextCursor: null,
    });
    expect(userIds(store().memberDirectory.s1)).toEqual(['a', 'b', 'c', 'd']);
    expect(store().memberDirectory.s1![1]!.displayName).toBe('B renamed');
    expect(store().memberDirectoryState.s1).toEqual({ nextCursor: null, loading: false });
  });

  it('starts loading a server without a directory with no cursor', () => {
    store().setMemberDirectoryLoading('s9', true);
    expect(store().memberDirectoryState.s9).toEqual({ nextCursor: null, loading: true });
  });
});

describe('members', () => {
  it('sets a moderation field in the member list and the directory of that server only', () => {
    loadServer('s1');
    loadServer('s2');
    store().updateMemberMute('s1', 'u1', true);
    store().updateMemberTimeout('s1', 'u1', '2026-02-01T00:00:00Z');
    expect(store().members.s1![0]).toMatchObject({
      isMuted: true,
      timedOutUntil: '2026-02-01T00:00:00Z',
    });
    expect(store().memberDirectory.s1![0]!.isMuted).toBe(true);
    expect(store().members.s2![0]!.isMuted).toBe(false);

    store().updateMemberTimeout('s1', 'u1', null);
    expect(store().members.s1![0]!.timedOutUntil).toBeNull();
  });

  it('applies status and profile changes in every server, keeping fields that were not given', () => {
    loadServer('s1');
    loadServer('s2');
    store().updateMemberStatus('u1', 'dnd');
    store().updateMemberProfile('u1', { displayName: 'Ada L.', avatarUrl: null });
    for (const serverId of ['s1', 's2']) {
      for (const list of [store().members[serverId], store().memberDirectory[serverId]]) {
        expect(list![0]).toMatchObject({ status: 'dnd', displayName: 'Ada L.', username: 'u1' });
      }
      expect(store().members[serverId]![1]!.status).toBe('online');
    }
  });
});

describe('servers', () => {
  it('updates a known server and ignores an unknown one', () => {
    store().setServers([aServer('s1')]);
    store().updateServer(aServer('s1', { name: 'Renamed' }));
    store().updateServer(aServer('s2'));
    expect(store().servers).toEqual([aServer('s1', { name: 'Renamed' })]);
  });

  it('opens a server on its first text channel, or on none while its channels are not loaded', () => {
    loadServer('s1');
    store().setActiveServer('s1');
    expect(store()).toMatchObject({
      activeServerId: 's1',
      activeChannelId: 's1-general',
      activeTextChannelId: 's1-general',
    });

    store().setActiveServer('s2');
    expect(store()).toMatchObject({
      activeServerId: 's2',
      activeChannelId: null,
      activeTextChannelId: null,
    });
  });

  it.each([
    ['the active server', 's1', null],
    ['another server', 's2', 's1'],
  ])('removing %s drops all its data', (_, removed, activeAfter) => {
    loadServer('s1');
    loadServer('s2');
    store().setActiveServer('s1');
    store().removeServer(removed);

    const state = store();
    expect(ids(state.servers)).not.toContain(removed);
    for (const map of [
      state.categories,
      state.channels,
      state.members,
      state.memberDirectory,
      state.memberDirectoryState,
      state.roles,
      state.commands,
    ])
      expect(Object.keys(map)).toEqual(['s1', 's2'].filter((id) => id !== removed));
    expect(state.activeServerId).toBe(activeAfter);
    expect(state.activeChannelId).toBe(activeAfter && 's1-general');
    expect(state.activeTextChannelId).toBe(activeAfter && 's1-general');
  });
});

describe('active-channel correction after a bundle load', () => {
  const reloaded = [aChannel('voice', 'voice'), aChannel('news', 'text'), aChannel('chat', 'text')];

  const cases: {
    name: string;
    active: string | null;
    activeText: string | null;
    expected: [string | null, string | null];
  }[] = [
    { name: 'both still there', active: 'chat', activeText: 'chat', expected: ['chat', 'chat'] },
    {
      name: 'a voice channel shown, the text channel kept for the way back',
      active: 'voice',
      activeText: 'chat',
      expected: ['voice', 'chat'],
    },
    {
      name: 'the channel was deleted',
      active: 'gone',
      activeText: 'gone',
      expected: ['news', 'news'],
    },
    {
      name: 'the remembered text channel was deleted while in voice',
      active: 'voice',
      activeText: 'gone',
      expected: ['voice', 'news'],
    },
    {
      name: 'nothing selected before the load',
      active: null,
      activeText: null,
      expected: ['news', 'news'],
    },
    {
      name: 'the text channel id now names a voice channel',
      active: 'voice',
      activeText: 'voice',
      expected: ['voice', 'news'],
    },
  ];

  it.each(cases)('$name', ({ active, activeText, expected }) => {
    store().setActiveServer('s1');
    store().setActiveChannel(active);
    store().setActiveTextChannel(activeText);
    correctActiveChannels('s1', reloaded);
    expect([store().activeChannelId, store().activeTextChannelId]).toEqual(expected);
  });

  it('picks no channel when the server has no text channel left', () => {
    store().setActiveServer('s1');
    store().setActiveChannel('gone');
    store().setActiveTextChannel('gone');
    correctActiveChannels('s1', [aChannel('voice', 'voice')]);
    expect([store().activeChannelId, store().activeTextChannelId]).toEqual([null, null]);
  });

  it('leaves the selection alone for a server that is not the active one', () => {
    store().setActiveServer('s1');
    store().setActiveChannel('gone');
    store().setActiveTextChannel('gone');
    correctActiveChannels('s2', reloaded);
    expect([store().activeChannelId, store().activeTextChannelId]).toEqual(['gone', 'gone']);
  });

  it('completes opening a server whose channels were not loaded yet', () => {
    store().setActiveServer('s1');
    store().setChannels('s1', reloaded);
    correctActiveChannels('s1', reloaded);
    expect([store().activeChannelId, store().activeTextChannelId]).toEqual(['news', 'news']);
  });
});
