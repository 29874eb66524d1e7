// Who a rule can name: the roles (never the built-in one, which the Everyone rule stands for) and
// the members, and how each editor names them.
import { compareText } from '../../core/i18n';
import type { Role, ServerMember } from '../../core/records';
import { sortRoles } from './roleOrder';

export function ruleRoles(roles: readonly Role[]): Role[] {
  return sortRoles(roles.filter((role) => !role.isSystemDefault));
}

/** The name a member goes by in this server. */
export function memberServerName(member: ServerMember): string {
  return member.nickname ?? member.displayName;
}

export function membersByName(
  members: readonly ServerMember[],
  nameOf: (member: ServerMember) => string,
): ServerMember[] {
  return [...members].sort((a, b) => compareText(nameOf(a), nameOf(b)));
}
