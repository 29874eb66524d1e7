import { describe, expect, it } from 'vitest';
import type { PermissionName } from '../../core/records';
import { aMember, aServer } from '../../core/stores/fixtures.testkit';
import {
  assignableRoles,
  canEditMemberRoles,
  canEditRole,
  canManageRoles,
  canModerateMember,
  canMoveMember,
  lockedRoleCount,
  orderAfterDrop,
} from './roleHierarchy';
import type { HierarchyContext } from './roleHierarchy';
import { aRole } from './roles.testkit';

const everyone = aRole('everyone', 0, { isSystemDefault: true });
const admin = aRole('admin', 30);
const mod = aRole('mod', 20);
const modTwin = aRole('modTwin', 20);
const helper = aRole('helper', 10);
const roles = [everyone, helper, mod, admin, modTwin];

const OWNER = 'boss';
const ME = 'me';

/** The current user as a member holding `roleIds` with `granted` server-wide. */
function as(roleIds: string[], granted: PermissionName[], userId = ME): HierarchyContext {
  return {
    server: aServer('s1', { ownerId: OWNER, currentUserPermissions: granted }),
    userId,
    ownMember: aMember(userId, { roleIds: ['everyone', ...roleIds] }),
    roles,
  };
}

const owner = as([], [], OWNER);
const modWithRoles = as(['mod'], ['ManageRoles']);
const modAdministrator = as(['mod'], ['Administrator']);
const baseWithRoles = as([], ['ManageRoles']);
const modWithout = as(['mod'], []);
const notListed: HierarchyContext = { ...modWithRoles, ownMember: null };

const target = (userId: string, ...roleIds: string[]) => aMember(userId, { roleIds });

describe('canManageRoles and canEditRole', () => {
  it.each([
    ['the owner, without any role', owner, true, ['everyone', 'admin', 'mod', 'modTwin', 'helper']],
    ['ManageRoles at rank 20', modWithRoles, true, ['everyone', 'helper']],
    ['Administrator at rank 20', modAdministrator, true, ['everyone', 'helper']],
    ['ManageRoles at rank 0', baseWithRoles, false, []],
    ['rank 20 without the permission', modWithout, false, []],
    ['ManageRoles without a member record', notListed, false, []],
  ])('%s', (_name, context, manages, editable) => {
    expect(canManageRoles(context)).toBe(manages);
    const edits = roles.filter((role) => canEditRole(context, role)).map((role) => role.id);
    expect(edits.sort()).toEqual([...editable].sort());
  });

  it('assigns only editable non-default roles, most senior first', () => {
    expect(assignableRoles(owner).map((role) => role.id)).toEqual([
      'admin',
      'mod',
      'modTwin',
      'helper',
    ]);
    expect(assignableRoles(modWithRoles).map((role) => role.id)).toEqual(['helper']);
    expect(assignableRoles(baseWithRoles)).toEqual([]);
  });
});

describe('canEditMemberRoles', () => {
  it.each([
    ['owner on a higher member', owner, target('x', 'admin'), true],
    ['owner on themselves', owner, target(OWNER), true],
    ['mod on a helper', modWithRoles, target('x', 'helper'), true],
    ['mod on a plain member', modWithRoles, target('x'), true],
    ['mod on a peer of equal rank', modWithRoles, target('x', 'modTwin'), false],
    ['mod on a higher member', modWithRoles, target('x', 'admin'), false],
    ['mod on themselves', modWithRoles, target(ME, 'mod'), true],
    ['mod on the owner without roles', modWithRoles, target(OWNER), false],
    ['rank 0 with ManageRoles on themselves', baseWithRoles, target(ME), true],
    ['rank 0 with ManageRoles on a plain member', baseWithRoles, target('x'), false],
    ['mod without the permission', modWithout, target('x', 'helper'), false],
    ['no member record', notListed, target('x'), false],
  ])('%s', (_name, context, member, expected) => {
    expect(canEditMemberRoles(context, member)).toBe(expected);
  });
});

describe('canModerateMember and canMoveMember', () => {
  const kicker = as(['mod'], ['KickMembers', 'MoveMembers']);
  it.each([
    ['owner on a higher member', owner, target('x', 'admin'), true],
    ['owner on themselves', owner, target(OWNER), false],
    ['mod on a helper', kicker, target('x', 'helper'), true],
    ['mod on a peer of equal rank', kicker, target('x', 'modTwin'), false],
    ['mod on themselves', kicker, target(ME, 'mod'), false],
    ['mod on the owner', kicker, target(OWNER), false],
    ['Administrator on a helper', modAdministrator, target('x', 'helper'), true],
    ['Administrator on a peer', modAdministrator, target('x', 'mod'), false],
    ['mod without the permission', modWithRoles, target('x', 'helper'), false],
    ['no member record', { ...kicker, ownMember: null }, target('x'), false],
  ])('kick: %s', (_name, context, member, expected) => {
    expect(canModerateMember(context, member, 'KickMembers')).toBe(expected);
  });

  it('moves themselves by the permission alone, others by the hierarchy', () => {
    const mover = as([], ['MoveMembers']);
    expect(canMoveMember(mover, target(ME))).toBe(true);
    expect(canMoveMember(mover, target('x'))).toBe(false);
    expect(canMoveMember(modWithout, target(ME, 'mod'))).toBe(false);
    expect(canMoveMember(as(['mod'], ['MoveMembers']), target('x', 'helper'))).toBe(true);
    expect(canMoveMember(owner, target(OWNER))).toBe(true);
  });
});

describe('role reordering', () => {
  const ids = ['a', 'b', 'c', 'd'];

  it('counts the roles the user may not edit as the locked block', () => {
    const listed = [admin, mod, modTwin, helper];
    expect(lockedRoleCount(modWithRoles, listed)).toBe(3);
    expect(lockedRoleCount(owner, listed)).toBe(0);
  });

  it.each([
    ['down past the next role', 0, 2, 0, ['b', 'a', 'c', 'd']],
    ['to the end', 1, 4, 0, ['a', 'c', 'd', 'b']],
    ['up to the top', 3, 0, 0, ['d', 'a', 'b', 'c']],
    ['up to the first free slot', 3, 1, 1, ['a', 'd', 'b', 'c']],
  ])('drops %s', (_name, from, slot, locked, expected) => {
    expect(orderAfterDrop(ids, locked, from, slot)).toEqual(expected);
  });

  it.each([
    ['at its own place', 1, 1, 0],
    ['just below its own place', 1, 2, 0],
    ['into the locked block', 3, 1, 2],
    ['a locked role', 0, 4, 2],
    ['past the end', 1, 5, 0],
  ])('changes nothing when dropped %s', (_name, from, slot, locked) => {
    expect(orderAfterDrop(ids, locked, from, slot)).toBeNull();
  });
});
