// The Roles tab's requests. Each reports its result as a toast and reloads the server snapshot after
// a change; a failure leaves the editor's working copy alone so the user can try again.
import { serverApi } from '../../core/api/serverApi';
import type { RoleUpdate } from '../../core/api/serverApi';
import { translate } from '../../core/i18n';
import type { TranslationKey } from '../../core/i18n';
import type { Role } from '../../core/records';
import { describeError } from '../../core/session/describeError';
import { useServerStore } from '../../core/stores/serverStore';
import { useToastStore } from '../../core/stores/toastStore';
import { reloadServerSnapshot } from '../serverReload';

function replaceRoles(serverId: string, change: (roles: Role[]) => Role[]): void {
  const store = useServerStore.getState();
  store.setRoles(serverId, change(store.roles[serverId] ?? []));
}

/** Runs the request; on success shows `success` and reloads, on failure shows the error. */
async function run<T>(
  serverId: string,
  request: () => Promise<T>,
  success: TranslationKey,
  fallback: TranslationKey,
  apply?: (answer: T) => void,
): Promise<T | null> {
  let answer: T;
  try {
    answer = await request();
  } catch (error) {
    useToastStore.getState().error(describeError(error, fallback));
    return null;
  }
  apply?.(answer);
  useToastStore.getState().success(translate(success));
  await reloadServerSnapshot(serverId);
  return answer;
}

/** `onCreated` runs as soon as the role exists, before the snapshot reload, so the editor can open it
 * while the reload is still on its way. */
export function createRole(
  serverId: string,
  onCreated: (role: Role) => void,
): Promise<Role | null> {
  return run(
    serverId,
    () => serverApi.createRole(serverId),
    'serverSettings.roles.createSuccess',
    'serverSettings.roleCreateFailed',
    (role) => {
      replaceRoles(serverId, (roles) => [...roles.filter((entry) => entry.id !== role.id), role]);
      onCreated(role);
    },
  );
}

export function saveRole(serverId: string, roleId: string, fields: Required<RoleUpdate>) {
  return run(
    serverId,
    () => serverApi.updateRole(serverId, roleId, fields),
    'serverSettings.roles.updateSuccess',
    'serverSettings.roleUpdateFailed',
    (role) => {
      replaceRoles(serverId, (roles) =>
        roles.map((entry) => (entry.id === role.id ? role : entry)),
      );
    },
  );
}

export async function deleteRole(serverId: string, roleId: string): Promise<boolean> {
  const done = await run(
    serverId,
    () => serverApi.deleteRole(serverId, roleId).then(() => true),
    'serverSettings.roles.deleteSuccess',
    'serverSettings.roleDeleteFailed',
    () => {
      replaceRoles(serverId, (roles) => roles.filter((entry) => entry.id !== roleId));
    },
  );
  return done === true;
}

/** Every non-default role, most senior first. */
export async function reorderRoles(serverId: string, roleIds: string[]): Promise<boolean> {
  const done = await run(
    serverId,
    () => serverApi.reorderRoles(serverId, roleIds).then(() => true),
    'serverSettings.roles.reorderSuccess',
    'serverSettings.roleReorderFailed',
  );
  return done === true;
}
