// Giving a member a role or taking it away: the store changes at once, and a refused request puts
// the previous list back and reloads the server so nothing stale stays on screen.
import { serverApi } from '../../core/api/serverApi';
import type { ServerMember } from '../../core/records';
import { describeError } from '../../core/session/describeError';
import { useServerStore } from '../../core/stores/serverStore';
import { useToastStore } from '../../core/stores/toastStore';
import { reloadServerSnapshot } from '../serverReload';

export function toggledRoleIds(roleIds: readonly string[], roleId: string): string[] {
  return roleIds.includes(roleId) ? roleIds.filter((id) => id !== roleId) : [...roleIds, roleId];
}

/** Resolves once the change is saved or rolled back. */
export async function toggleMemberRole(
  serverId: string,
  member: Pick<ServerMember, 'userId' | 'roleIds'>,
  roleId: string,
): Promise<void> {
  const previous = [...member.roleIds];
  const next = toggledRoleIds(previous, roleId);
  const store = useServerStore.getState();
  store.updateMemberRoles(serverId, member.userId, next);
  try {
    await serverApi.updateMemberRoles(serverId, member.userId, next);
  } catch (error) {
    store.updateMemberRoles(serverId, member.userId, previous);
    useToastStore.getState().error(describeError(error, 'moderation.memberRolesUpdateFailed'));
  }
  await reloadServerSnapshot(serverId);
}
