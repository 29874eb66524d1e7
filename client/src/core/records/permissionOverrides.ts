import type { PermissionName } from './permissions';

export type OverrideTargetType = 'Everyone' | 'Role' | 'Member';

/** One allow/deny rule of a channel or category; a name is in at most one of the two lists. */
export interface PermissionOverride {
  /** Absent on rules being created. */
  id?: string;
  targetType: OverrideTargetType;
  targetRoleId: string | null;
  targetUserId: string | null;
  allowPermissions: PermissionName[];
  denyPermissions: PermissionName[];
}
