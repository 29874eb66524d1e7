import { describe, expect, it } from 'vitest';
import type { PermissionName, PermissionOverride } from '../../core/records';
import {
  addRuleFor,
  cyclePill,
  pillState,
  retarget,
  settingsPayload,
  sidebarPayload,
  toDrafts,
  toggleInRow,
  withEveryoneFirst,
} from './overrideRules';
import type { RuleRow } from './overrideRules';

function rule(fields: Partial<PermissionOverride> = {}): PermissionOverride {
  return {
    targetType: 'Role',
    targetRoleId: 'r1',
    targetUserId: null,
    allowPermissions: [],
    denyPermissions: [],
    ...fields,
  };
}

const everyone = (fields: Partial<PermissionOverride> = {}) =>
  rule({ targetType: 'Everyone', targetRoleId: null, ...fields });

describe('settings pills', () => {
  it.each([
    ['neutral', rule(), 'allow'],
    ['denied', rule({ denyPermissions: ['Speak'] }), 'allow'],
    ['allowed', rule({ allowPermissions: ['Speak'] }), 'deny'],
  ] as const)('a %s pill clicked becomes %s', (_from, start, expected) => {
    const next = cyclePill(start, 'Speak');
    expect(pillState(next, 'Speak')).toBe(expected);
    expect([...next.allowPermissions, ...next.denyPermissions]).toEqual(['Speak']);
  });

  it('alternates allow and deny and never returns to neutral', () => {
    const states = [1, 2, 3, 4].reduce<{ current: PermissionOverride; seen: string[] }>(
      ({ current, seen }) => {
        const next = cyclePill(current, 'ViewChannel');
        return { current: next, seen: [...seen, pillState(next, 'ViewChannel')] };
      },
      { current: rule(), seen: [] },
    ).seen;
    expect(states).toEqual(['allow', 'deny', 'allow', 'deny']);
  });

  it('leaves the other names where they were', () => {
    const next = cyclePill(
      rule({ allowPermissions: ['Connect'], denyPermissions: ['Stream'] }),
      'Speak',
    );
    expect(next.allowPermissions).toEqual(['Connect', 'Speak']);
    expect(next.denyPermissions).toEqual(['Stream']);
  });
});

describe('sidebar rows', () => {
  it.each<[string, PermissionOverride, RuleRow, PermissionName[], PermissionName[]]>([
    ['adds to an empty rule', rule(), 'allow', ['Speak'], []],
    ['removes a second click', rule({ allowPermissions: ['Speak'] }), 'allow', [], []],
    ['moves from the other row', rule({ allowPermissions: ['Speak'] }), 'deny', [], ['Speak']],
    ['removes from deny', rule({ denyPermissions: ['Speak', 'Stream'] }), 'deny', [], ['Stream']],
  ])('%s', (_case, start, row, allow, deny) => {
    const next = toggleInRow(start, 'Speak', row);
    expect(next.allowPermissions).toEqual(allow);
    expect(next.denyPermissions).toEqual(deny);
  });
});

describe('rule lists', () => {
  it('puts the Everyone rule first, creating an empty one when missing', () => {
    const listed = withEveryoneFirst(
      toDrafts([rule({ id: 'a' }), everyone({ id: 'e', denyPermissions: ['Speak'] })]),
    );
    expect(listed.map((entry) => entry.id)).toEqual(['e', 'a']);

    const created = withEveryoneFirst(toDrafts([rule({ id: 'a' })]));
    expect(created.map((entry) => entry.targetType)).toEqual(['Everyone', 'Role']);
    expect(created[0]).toMatchObject({ allowPermissions: [], denyPermissions: [] });
    expect(new Set(created.map((entry) => entry.key)).size).toBe(2);
  });

  it('adds a rule for a new target at the end and never twice for the same target', () => {
    const start = toDrafts([everyone(), rule({ targetRoleId: 'r1' })]);
    const member = { targetType: 'Member', targetRoleId: null, targetUserId: 'u1' } as const;
    const role2 = { targetType: 'Role', targetRoleId: 'r2', targetUserId: null } as const;
    const added = addRuleFor(addRuleFor(start, member), role2);
    expect(added.map((entry) => entry.targetRoleId ?? entry.targetUserId)).toEqual([
      null,
      'r1',
      'u1',
      'r2',
    ]);
    expect(addRuleFor(added, { ...role2, targetRoleId: 'r1' })).toEqual(added);
    expect(addRuleFor(added, member)).toEqual(added);
  });

  it('retargets to the first role or member and clears the other id', () => {
    const start = rule({ targetRoleId: 'r9', allowPermissions: ['Speak'] });
    expect(retarget(start, 'Member', 'r1', 'u1')).toMatchObject({
      targetType: 'Member',
      targetRoleId: null,
      targetUserId: 'u1',
      allowPermissions: ['Speak'],
    });
    expect(retarget(start, 'Everyone', 'r1', 'u1')).toMatchObject({
      targetRoleId: null,
      targetUserId: null,
    });
    expect(retarget(start, 'Role', null, 'u1')).toMatchObject({ targetRoleId: null });
  });
});

describe('save payloads', () => {
  const rules = toDrafts([
    everyone({ id: 'e' }),
    rule({ id: 'a', denyPermissions: ['ViewChannel'] }),
    rule({ targetRoleId: 'r2' }),
  ]);

  it('sends every settings card as it stands, without ids or view keys', () => {
    expect(settingsPayload(rules)).toEqual([
      {
        targetType: 'Everyone',
        targetRoleId: null,
        targetUserId: null,
        allowPermissions: [],
        denyPermissions: [],
      },
      {
        targetType: 'Role',
        targetRoleId: 'r1',
        targetUserId: null,
        allowPermissions: [],
        denyPermissions: ['ViewChannel'],
      },
      {
        targetType: 'Role',
        targetRoleId: 'r2',
        targetUserId: null,
        allowPermissions: [],
        denyPermissions: [],
      },
    ]);
  });

  it('drops the empty sidebar rules, down to an empty list', () => {
    expect(sidebarPayload(rules).map((entry) => entry.targetRoleId)).toEqual(['r1']);
    expect(sidebarPayload(withEveryoneFirst([]))).toEqual([]);
  });
});
