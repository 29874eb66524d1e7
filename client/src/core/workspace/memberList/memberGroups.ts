// How the member list sorts people into groups: a hoisted role's own group, "Online", "Offline".
import { sortRoles } from '../../../admin/permissions/roleOrder';
import type { Presence, Role, ServerMember } from '../../records';
import { memberLabel } from '../../../messaging/composer/draftEditor';

export interface MemberEntry {
  member: ServerMember;
  /** Nickname, else display name. */
  label: string;
  presence: Presence;
  /** Of the most senior coloured role; null draws the name in the text colour. */
  color: string | null;
}

export type MemberGroupKind = 'role' | 'online' | 'offline';

export interface MemberGroup {
  /** The role id for role groups, else the kind. */
  id: string;
  kind: MemberGroupKind;
  /** The title of a role group. */
  roleName: string | null;
  entries: MemberEntry[];
}

interface RoleFacts {
  /** Position of the most senior role; 0 without one. */
  rank: number;
  color: string | null;
  hoisted: Role | null;
}

/**
 * The answers of `roleRank`, `memberColor` and `hoistedRole` in role order, with that order worked
 * out once for the whole list rather than once per member: big servers regroup on every presence
 * change.
 */
function roleFactsReader(roles: readonly Role[]): (member: ServerMember) => RoleFacts {
  const ordered = sortRoles(roles.filter((role) => !role.isSystemDefault));
  const seniority = new Map(ordered.map((role, index) => [role.id, index]));
  return (member) => {
    let top = Infinity;
    let colored = Infinity;
    let hoisted = Infinity;
    for (const roleId of member.roleIds) {
      const index = seniority.get(roleId);
      const role = index === undefined ? undefined : ordered[index];
      if (index === undefined || !role) continue;
      top = Math.min(top, index);
      if (role.colorHex) colored = Math.min(colored, index);
      if (role.displaySeparately) hoisted = Math.min(hoisted, index);
    }
    return {
      rank: ordered[top]?.position ?? 0,
      color: ordered[colored]?.colorHex ?? null,
      hoisted: ordered[hoisted] ?? null,
    };
  };
}

/**
 * Offline people go to "Offline" (last), everyone else to their most senior hoisted role's group
 * (seniority order) or "Online" after those. Groups by name; "Offline" by seniority, then name.
 */
export function groupMembers(
  members: readonly ServerMember[],
  roles: readonly Role[],
  presenceOf: (member: ServerMember) => Presence,
  compare: (a: string, b: string) => number,
): MemberGroup[] {
  const factsOf = roleFactsReader(roles);
  const byRole = new Map<Role, MemberEntry[]>();
  const online: MemberEntry[] = [];
  const offline: { entry: MemberEntry; rank: number }[] = [];

  for (const member of members) {
    const facts = factsOf(member);
    const entry = {
      member,
      label: memberLabel(member),
      presence: presenceOf(member),
      color: facts.color,
    };
    if (entry.presence === 'offline') offline.push({ entry, rank: facts.rank });
    else if (facts.hoisted) {
      const group = byRole.get(facts.hoisted);
      if (group) group.push(entry);
      else byRole.set(facts.hoisted, [entry]);
    } else online.push(entry);
  }

  const byLabel = (a: MemberEntry, b: MemberEntry) => compare(a.label, b.label);
  const groups: MemberGroup[] = sortRoles([...byRole.keys()]).map((role) => ({
    id: role.id,
    kind: 'role',
    roleName: role.name,
    entries: (byRole.get(role) ?? []).sort(byLabel),
  }));
  if (online.length > 0)
    groups.push({ id: 'online', kind: 'online', roleName: null, entries: online.sort(byLabel) });
  if (offline.length > 0)
    groups.push({
      id: 'offline',
      kind: 'offline',
      roleName: null,
      entries: offline
        .sort((a, b) => b.rank - a.rank || byLabel(a.entry, b.entry))
        .map(({ entry }) => entry),
    });
  return groups;
}

/** The groups cut to their first `count` rows in list order; groups left empty are dropped. */
export function firstRows(groups: readonly MemberGroup[], count: number): MemberGroup[] {
  const shown: MemberGroup[] = [];
  let left = count;
  for (const group of groups) {
    if (left <= 0) break;
    shown.push(
      left >= group.entries.length ? group : { ...group, entries: group.entries.slice(0, left) },
    );
    left -= group.entries.length;
  }
  return shown;
}
