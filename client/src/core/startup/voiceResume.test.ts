// Which room a reload rejoins, against loaded lists; opening a server and joining are replaced.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { aChannel, aServer, aSummary } from '../stores/fixtures.testkit';
import { resetSignedInStores } from '../stores/resetSignedInStores';
import { useServerStore } from '../stores/serverStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { resumeVoiceSession } from './voiceResume';

const calls = vi.hoisted(() => [] as string[]);
vi.mock('../workspace/navigation', () => ({
  openServer: (serverId: string) => {
    calls.push(`open ${serverId}`);
    return Promise.resolve();
  },
  selectChannel: (channel: { id: string }) => {
    calls.push(`select ${channel.id}`);
    return Promise.resolve();
  },
}));
vi.mock('../../voice/voiceEngine', () => ({
  voiceEngine: {
    joinConversationVoice: (id: string) => {
      calls.push(`call ${id}`);
      return Promise.resolve();
    },
  },
}));

const loaded = { servers: [aServer('s1')], conversations: [aSummary({ id: 'd1' })] };

function storeRecord(record: object | null): void {
  window.sessionStorage.clear();
  if (record) window.sessionStorage.setItem('parlune.voice.resume', JSON.stringify(record));
}

beforeEach(() => {
  calls.length = 0;
  resetSignedInStores();
  useServerStore.getState().setChannels('s1', [aChannel('t1', 'text'), aChannel('v1', 'voice')]);
});

describe('resuming after a reload', () => {
  it.each([
    ['no record', null, false, []],
    [
      'a voice channel',
      { scope: 'channel', roomId: 'v1', serverId: 's1' },
      true,
      ['open s1', 'select v1'],
    ],
    ['a deleted channel', { scope: 'channel', roomId: 'v9', serverId: 's1' }, false, ['open s1']],
    ['a text channel', { scope: 'channel', roomId: 't1', serverId: 's1' }, false, ['open s1']],
    ['an unknown server', { scope: 'channel', roomId: 'v1', serverId: 's9' }, false, []],
    ['a channel without its server', { scope: 'channel', roomId: 'v1' }, false, []],
    ['a conversation call', { scope: 'conversation', roomId: 'd1' }, true, ['call d1']],
    ['a conversation no longer listed', { scope: 'conversation', roomId: 'd9' }, false, []],
  ])('%s', async (_case, record, resumed, steps) => {
    storeRecord(record);
    expect(await resumeVoiceSession(loaded)).toBe(resumed);
    expect(calls).toEqual(steps);
  });

  it('shows the conversation of a resumed call in the friends space', async () => {
    storeRecord({ scope: 'conversation', roomId: 'd1' });
    await resumeVoiceSession(loaded);
    expect(useWorkspaceStore.getState()).toMatchObject({
      activeWorkspace: 'friends',
      selectedConversationId: 'd1',
    });
  });
});
