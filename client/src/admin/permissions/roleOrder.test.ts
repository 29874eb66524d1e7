import { describe, expect, it } from 'vitest';
import { aRole } from './roles.testkit';
import { hoistedRole, memberColor, roleRank, sortRoles, topRole } from './roleOrder';

const everyone = aRole('everyone', 50, { isSystemDefault: true, colorHex: '#111111' });
const captain = aRole('captain', 30, { name: 'Captain' });
const bosun = aRole('bosun', 20, { name: 'bosun', colorHex: '#E67E22', displaySeparately: true });
const anchor = aRole('anchor', 20, { name: 'Anchor', colorHex: '#3498DB' });
const deckhand = aRole('deckhand', 5, { displaySeparately: true });
const roles = [deckhand, anchor, everyone, bosun, captain];

describe('role order', () => {
  it('sorts by position descending and equal positions by name, whatever the case', () => {
    expect(sortRoles(roles).map((role) => role.id)).toEqual([
      'everyone',
      'captain',
      'anchor',
      'bosun',
      'deckhand',
    ]);
  });

  it.each([
    ['several roles', ['deckhand', 'bosun', 'captain'], 'captain', 30, '#E67E22', 'bosun'],
    ['only the default role, however senior', ['everyone'], null, 0, null, null],
    ['an unknown id beside a known one', ['gone', 'deckhand'], 'deckhand', 5, null, 'deckhand'],
    ['nothing', [], null, 0, null, null],
  ])('reads a member holding %s', (_name, roleIds, top, rank, color, hoisted) => {
    const member = { roleIds };
    expect(topRole(member, roles)?.id ?? null).toBe(top);
    expect(roleRank(member, roles)).toBe(rank);
    expect(memberColor(member, roles)).toBe(color);
    expect(hoistedRole(member, roles)?.id ?? null).toBe(hoisted);
  });

  it('ranks a missing member at 0', () => {
    expect(roleRank(null, roles)).toBe(0);
  });
});
