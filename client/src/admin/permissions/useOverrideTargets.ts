// The roles and members of a server that override rules can name, from the loaded snapshot.
import { useMemo } from 'react';
import type { Role, ServerMember } from '../../core/records';
import { useServerStore } from '../../core/stores/serverStore';
import { ruleRoles } from './overrideTargets';

const NO_ROLES: readonly Role[] = [];
const NO_MEMBERS: readonly ServerMember[] = [];

export interface OverrideTargets {
  /** Most senior first, without the built-in role. */
  roles: Role[];
  members: readonly ServerMember[];
}

export function useOverrideTargets(serverId: string): OverrideTargets {
  const allRoles = useServerStore((state) => state.roles[serverId] ?? NO_ROLES);
  const members = useServerStore((state) => state.members[serverId] ?? NO_MEMBERS);
  const roles = useMemo(() => ruleRoles(allRoles), [allRoles]);
  return { roles, members };
}
