import { beforeEach, describe, expect, it } from 'vitest';
import { setLanguagePreference, translate } from '../i18n';
import type { Channel, ConversationMember } from '../records';
import { aChannel, aServer, aSummary } from '../stores/fixtures.testkit';
import {
  buildSwitcherEntries,
  clampHighlight,
  matchSwitcherEntries,
  moveHighlight,
} from './quickSwitcherEntries';
import type { SwitcherSources } from './quickSwitcherEntries';

beforeEach(() => {
  setLanguagePreference('en');
});

const viewable = (id: string, name: string, type: Channel['type'] = 'text'): Channel => ({
  ...aChannel(id, type),
  name,
  effectivePermissions: ['ViewChannel'],
});

const member = (userId: string, displayName: string, username = userId): ConversationMember => ({
  userId,
  username,
  displayName,
  avatarUrl: null,
  status: 'online',
  isOwner: false,
});

function sources(fields: Partial<SwitcherSources>): SwitcherSources {
  return { servers: [], channels: {}, conversations: [], currentUserId: 'me', ...fields };
}

const names = (query: string, from: SwitcherSources) =>
  matchSwitcherEntries(buildSwitcherEntries(from, translate), query).map((entry) => entry.name);

describe('ranking a query', () => {
  const harbor = sources({
    servers: [aServer('s1', { name: 'Harbor' })],
    channels: {
      s1: [
        viewable('c1', 'my-general'),
        viewable('c2', 'general'),
        viewable('c3', 'gen', 'voice'),
        viewable('c4', 'Agenda'),
        viewable('c5', 'random'),
      ],
    },
  });

  const cases: [string, string, string[]][] = [
    [
      'equal first, then prefix, then by position',
      'gen',
      ['gen', 'general', 'Agenda', 'my-general'],
    ],
    ['case does not matter', 'GEN', ['gen', 'general', 'Agenda', 'my-general']],
    ['surrounding spaces are ignored', '  random ', ['random']],
    ['nothing contains it', 'zzz', []],
    ['servers match by name', 'harb', ['Harbor']],
  ];

  it.each(cases)('%s (%j)', (_, query, expected) => {
    expect(names(query, harbor)).toEqual(expected);
  });

  it('keeps list order between equal scores', () => {
    const twins = sources({
      servers: [aServer('s1', { name: 'Ops' }), aServer('s2', { name: 'Ops west' })],
      channels: { s1: [viewable('c1', 'ops-a')], s2: [viewable('c2', 'ops-b')] },
    });
    expect(names('ops', twins)).toEqual(['Ops', 'Ops west', 'ops-a', 'ops-b']);
  });
});

describe('entries', () => {
  it('never offers a channel the user cannot view; administrators see everything', () => {
    const hidden = { ...aChannel('c1', 'text'), name: 'secret' };
    const admin = {
      ...aChannel('c2', 'text'),
      name: 'admin-room',
      effectivePermissions: ['Administrator' as const],
    };
    const from = sources({ servers: [aServer('s1')], channels: { s1: [hidden, admin] } });
    expect(names('', from)).toEqual(['Server s1', 'admin-room']);
  });

  it('an empty query gives the first 30 in order: servers, channels, conversations', () => {
    const channels = Array.from({ length: 40 }, (_, index) =>
      viewable(`c${String(index)}`, `room-${String(index)}`),
    );
    const from = sources({
      servers: [aServer('s1', { name: 'Harbor' })],
      channels: { s1: channels },
      conversations: [aSummary({ id: 'd1', name: 'Crew' })],
    });
    const rows = names('', from);
    expect(rows).toHaveLength(30);
    expect(rows.slice(0, 3)).toEqual(['Harbor', 'room-0', 'room-1']);
    expect(names('room', from)).toHaveLength(30);
  });

  it('names conversations by name, else the other members, else untitled; details by kind', () => {
    const from = sources({
      servers: [aServer('s1', { name: 'Harbor' })],
      channels: { s1: [viewable('c1', 'general')] },
      conversations: [
        aSummary({
          id: 'g1',
          type: 'group',
          name: 'Crew',
          members: [member('me', 'Me'), member('a', 'Ada'), member('b', 'Bo')],
        }),
        aSummary({
          id: 'g2',
          type: 'group',
          members: [member('me', 'Me'), member('a', 'Ada'), member('b', '', 'bo_user')],
        }),
        aSummary({ id: 'd1', members: [member('me', 'Me')] }),
      ],
    });
    const rows = buildSwitcherEntries(from, translate).map((entry) => [
      entry.kind,
      entry.name,
      entry.detail,
    ]);
    expect(rows).toEqual([
      ['server', 'Harbor', null],
      ['channel', 'general', 'Harbor'],
      ['conversation', 'Crew', 'Group with 3 members'],
      ['conversation', 'Ada, bo_user', 'Group with 3 members'],
      ['conversation', 'Untitled conversation', 'Direct message'],
    ]);
  });
});

describe('highlight', () => {
  const moves: [number, 1 | -1, number, number][] = [
    [0, 1, 3, 1],
    [2, 1, 3, 0],
    [0, -1, 3, 2],
    [1, -1, 3, 0],
    [0, 1, 0, 0],
  ];

  it.each(moves)('from %i by %i in %i rows → %i', (current, step, count, expected) => {
    expect(moveHighlight(current, step, count)).toBe(expected);
  });

  it('a highlight beyond a shrunken list moves to its last row', () => {
    expect(clampHighlight(7, 3)).toBe(2);
    expect(clampHighlight(1, 3)).toBe(1);
    expect(clampHighlight(4, 0)).toBe(0);
  });
});
