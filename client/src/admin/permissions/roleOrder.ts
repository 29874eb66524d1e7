// Role order and what it gives a member: their senior role, their colour, the role they are listed under.
import { compareText } from '../../core/i18n';
import type { Role, ServerMember } from '../../core/records';

/** Most senior first: position descending, equal positions by name. */
export function sortRoles(roles: readonly Role[]): Role[] {
  return [...roles].sort((a, b) => b.position - a.position || compareText(a.name, b.name));
}

/** The member's non-default roles in role order; unknown ids are skipped. */
export function memberRoles(member: Pick<ServerMember, 'roleIds'>, roles: readonly Role[]): Role[] {
  const held = new Set(member.roleIds);
  return sortRoles(roles.filter((role) => !role.isSystemDefault && held.has(role.id)));
}

export function topRole(
  member: Pick<ServerMember, 'roleIds'>,
  roles: readonly Role[],
): Role | null {
  return memberRoles(member, roles)[0] ?? null;
}

/** The position of the member's top role; 0 without one. */
export function roleRank(
  member: Pick<ServerMember, 'roleIds'> | null | undefined,
  roles: readonly Role[],
): number {
  return member ? (topRole(member, roles)?.position ?? 0) : 0;
}

/** The colour of the member's most senior coloured role; null draws the name in the text colour. */
export function memberColor(
  member: Pick<ServerMember, 'roleIds'>,
  roles: readonly Role[],
): string | null {
  return memberRoles(member, roles).find((role) => role.colorHex)?.colorHex ?? null;
}

/** The role the member is listed under in the member list. */
export function hoistedRole(
  member: Pick<ServerMember, 'roleIds'>,
  roles: readonly Role[],
): Role | null {
  return memberRoles(member, roles).find((role) => role.displaySeparately) ?? null;
}
