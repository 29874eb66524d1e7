// The role hierarchy: who may change which roles and act on which members. The owner passes
// everything; anyone else needs the permission and a strictly higher top role than the target, so
// Administrator alone never lets a member act on a peer of equal rank.
import type { PermissionName, Role, Server, ServerMember } from '../../core/records';
import { hasServerPermission } from './permissionChecks';
import { roleRank, sortRoles } from './roleOrder';

type MemberRef = Pick<ServerMember, 'userId' | 'roleIds'>;

export interface HierarchyContext {
  server: Server | null | undefined;
  userId: string | null | undefined;
  /** The current user's member record in the server; absent when not (yet) listed. */
  ownMember: MemberRef | null | undefined;
  roles: readonly Role[];
}

function isOwner({ server, userId }: HierarchyContext): boolean {
  return Boolean(server && userId && server.ownerId === userId);
}

function ownRank(context: HierarchyContext): number {
  return roleRank(context.ownMember, context.roles);
}

function mayManageRoles(context: HierarchyContext): boolean {
  return (
    Boolean(context.ownMember) && hasServerPermission(context.server, 'ManageRoles', context.userId)
  );
}

/** May create roles and use the role editor. */
export function canManageRoles(context: HierarchyContext): boolean {
  if (isOwner(context)) return true;
  return mayManageRoles(context) && ownRank(context) > 0;
}

export function canEditRole(context: HierarchyContext, role: Role): boolean {
  if (isOwner(context)) return true;
  if (!mayManageRoles(context)) return false;
  const rank = ownRank(context);
  return role.isSystemDefault ? rank > 0 : role.position < rank;
}

export function canEditMemberRoles(context: HierarchyContext, target: MemberRef): boolean {
  if (isOwner(context)) return true;
  if (!mayManageRoles(context)) return false;
  if (target.userId === context.userId) return true;
  if (target.userId === context.server?.ownerId) return false;
  return roleRank(target, context.roles) < ownRank(context);
}

export function canModerateMember(
  context: HierarchyContext,
  target: MemberRef,
  permission: PermissionName,
): boolean {
  if (isOwner(context)) return target.userId !== context.userId;
  if (!context.ownMember || target.userId === context.userId) return false;
  if (!hasServerPermission(context.server, permission, context.userId)) return false;
  if (target.userId === context.server?.ownerId) return false;
  return roleRank(target, context.roles) < ownRank(context);
}

export function canMoveMember(context: HierarchyContext, target: MemberRef): boolean {
  if (target.userId === context.userId)
    return hasServerPermission(context.server, 'MoveMembers', context.userId);
  return canModerateMember(context, target, 'MoveMembers');
}

/** The roles the user may hand out or take away, in role order, never the default role. */
export function assignableRoles(context: HierarchyContext): Role[] {
  return sortRoles(context.roles).filter(
    (role) => !role.isSystemDefault && canEditRole(context, role),
  );
}

/** How many of the listed roles sit in the locked block at the top: those the user may not edit. */
export function lockedRoleCount(context: HierarchyContext, listed: readonly Role[]): number {
  return listed.filter((role) => !canEditRole(context, role)).length;
}

/**
 * The new order after dropping the role at `from` on slot `slot` (slots run from `locked` to the
 * list's length). Null when nothing would change or the drop is not allowed: a locked role, a slot
 * inside the locked block or past the end.
 */
export function orderAfterDrop(
  ids: readonly string[],
  locked: number,
  from: number,
  slot: number,
): string[] | null {
  const count = ids.length;
  if (from < locked || from >= count || slot < locked || slot > count) return null;
  const target = Math.min(Math.max(from < slot ? slot - 1 : slot, 0), count - 1);
  if (target === from) return null;
  const order = [...ids];
  const [moved] = order.splice(from, 1);
  if (moved === undefined) return null;
  order.splice(target, 0, moved);
  return order;
}
