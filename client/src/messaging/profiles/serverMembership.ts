// The member record and roles of one user in one server, as the profile views read them.
import type { Role, ServerMember } from '../../core/records';
import { useServerStore } from '../../core/stores/serverStore';
import type { ServerState } from '../../core/stores/serverStore';

const NO_ROLES: readonly Role[] = [];

/** From the full member list, else from the directory pages; undefined when neither holds them. */
export function findServerMember(
  state: Pick<ServerState, 'members' | 'memberDirectory'>,
  serverId: string,
  userId: string,
): ServerMember | undefined {
  return (
    state.members[serverId]?.find((member) => member.userId === userId) ??
    state.memberDirectory[serverId]?.find((member) => member.userId === userId)
  );
}

export function useServerMember(serverId: string | null, userId: string): ServerMember | undefined {
  return useServerStore((state) =>
    serverId ? findServerMember(state, serverId, userId) : undefined,
  );
}

export function useServerRoles(serverId: string | null): readonly Role[] {
  return useServerStore((state) => (serverId ? state.roles[serverId] : undefined) ?? NO_ROLES);
}
