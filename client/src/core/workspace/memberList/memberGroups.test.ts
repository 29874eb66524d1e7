import { describe, expect, it } from 'vitest';
import { aRole } from '../../../admin/permissions/roles.testkit';
import { compareText } from '../../i18n';
import { readPresence } from '../../records';
import type { ServerMember } from '../../records';
import { aMember } from '../../stores/fixtures.testkit';
import { firstRows, groupMembers } from './memberGroups';
import type { MemberGroup } from './memberGroups';

const everyone = aRole('everyone', 0, { isSystemDefault: true, displaySeparately: true });
const admins = aRole('admins', 30, {
  name: 'Admins',
  displaySeparately: true,
  colorHex: '#E74C3C',
});
const mods = aRole('mods', 20, { name: 'Mods', displaySeparately: true });
// Same position as the mods: the name decides, so "Artists" comes first.
const artists = aRole('artists', 20, { name: 'Artists', displaySeparately: true });
const helpers = aRole('helpers', 10, { name: 'Helpers', colorHex: '#2ECC71' });
const ROLES = [everyone, helpers, mods, admins, artists];

function member(userId: string, fields: Partial<ServerMember>): ServerMember {
  return aMember(userId, { displayName: userId, ...fields });
}

function layout(groups: MemberGroup[]): string[][] {
  return groups.map((group) => [
    group.roleName ?? group.kind,
    ...group.entries.map((e) => e.label),
  ]);
}

function grouped(members: ServerMember[]): MemberGroup[] {
  return groupMembers(members, ROLES, (entry) => readPresence(entry.status), compareText);
}

describe('member groups', () => {
  it.each([
    [
      'hoisted roles by position then name, then Online, then Offline',
      [
        member('zed', {}),
        member('ana', { roleIds: ['mods'] }),
        member('bo', { roleIds: ['artists'] }),
        member('cy', { roleIds: ['admins'] }),
        member('dee', { status: 'offline' }),
      ],
      [
        ['Admins', 'cy'],
        ['Artists', 'bo'],
        ['Mods', 'ana'],
        ['online', 'zed'],
        ['offline', 'dee'],
      ],
    ],
    [
      'the most senior hoisted role wins; a coloured role that is not hoisted makes no group',
      [member('ana', { roleIds: ['mods', 'admins'] }), member('bo', { roleIds: ['helpers'] })],
      [
        ['Admins', 'ana'],
        ['online', 'bo'],
      ],
    ],
    [
      'the built-in role and unknown roles never group anyone',
      [member('ana', { roleIds: ['everyone', 'gone'] })],
      [['online', 'ana']],
    ],
    [
      'idle and busy people count as online; anything unknown as offline',
      [
        member('ana', { status: 'idle' }),
        member('bo', { status: 'dnd' }),
        member('cy', { status: 'busy' as ServerMember['status'] }),
      ],
      [
        ['online', 'ana', 'bo'],
        ['offline', 'cy'],
      ],
    ],
    [
      'online by nickname (else display name), ignoring case and accents',
      [
        member('u1', { displayName: 'zoe', nickname: 'Émile' }),
        member('u2', { displayName: 'Bea' }),
        member('u3', { displayName: 'dana', nickname: '  ' }),
      ],
      [['online', 'Bea', 'dana', 'Émile']],
    ],
    [
      'offline people by their most senior role, then by name; a hoisted role does not lift them',
      [
        member('ana', { status: 'offline' }),
        member('bo', { status: 'offline', roleIds: ['helpers'] }),
        member('cy', { status: 'offline', roleIds: ['admins'] }),
        member('al', { status: 'offline', roleIds: ['helpers'] }),
      ],
      [['offline', 'cy', 'al', 'bo', 'ana']],
    ],
  ])('%s', (_case, members, expected) => {
    expect(layout(grouped(members))).toEqual(expected);
  });

  it('colours a name with the most senior role that has a colour', () => {
    const [group] = grouped([member('ana', { roleIds: ['helpers', 'mods', 'admins'] })]);
    expect(group?.entries[0]?.color).toBe('#E74C3C');
    const [plain] = grouped([member('bo', { roleIds: ['mods'] })]);
    expect(plain?.entries[0]?.color).toBeNull();
  });

  it('takes the first rows in list order and drops groups left empty', () => {
    const groups = grouped([
      member('ana', { roleIds: ['admins'] }),
      member('bo', { roleIds: ['admins'] }),
      member('cy', {}),
      member('dee', { status: 'offline' }),
    ]);
    expect(layout(firstRows(groups, 3))).toEqual([
      ['Admins', 'ana', 'bo'],
      ['online', 'cy'],
    ]);
    expect(layout(firstRows(groups, 1))).toEqual([['Admins', 'ana']]);
  });
});
