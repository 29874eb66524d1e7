import { useMemo } from 'react';
import type { Role, ServerMember } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import type { HierarchyContext } from './roleHierarchy';

const NO_ROLES: readonly Role[] = [];
const NO_MEMBERS: readonly ServerMember[] = [];

/** The current user's standing in the server, for the role hierarchy checks. */
export function useHierarchyContext(serverId: string): HierarchyContext {
  const server = useServerStore((state) => state.servers.find((entry) => entry.id === serverId));
  const roles = useServerStore((state) => state.roles[serverId] ?? NO_ROLES);
  const members = useServerStore((state) => state.members[serverId] ?? NO_MEMBERS);
  const userId = useAuthStore((state) => state.user?.id);
  return useMemo(
    () => ({
      server,
      userId,
      ownMember: members.find((member) => member.userId === userId) ?? null,
      roles,
    }),
    [server, userId, members, roles],
  );
}
