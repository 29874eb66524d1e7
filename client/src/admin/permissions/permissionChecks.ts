// What the current user may do, read from the lists the service evaluated. The client never merges
// roles and overrides itself; it only adds the owner rule and the Administrator rule.
import type { Channel, PermissionName, Server } from '../../core/records';

export function hasServerPermission(
  server: Server | null | undefined,
  permission: PermissionName,
  userId: string | null | undefined,
): boolean {
  if (!server) return false;
  if (userId && server.ownerId === userId) return true;
  const granted = server.currentUserPermissions;
  return granted.includes('Administrator') || granted.includes(permission);
}

export function hasChannelPermission(
  server: Server | null | undefined,
  channel: Channel | null | undefined,
  permission: PermissionName,
  userId: string | null | undefined,
): boolean {
  if (!server || !channel) return false;
  if (userId && server.ownerId === userId) return true;
  const granted = channel.effectivePermissions;
  return granted.includes('Administrator') || granted.includes(permission);
}

/**
 * Pinning and other message management: Administrator or ManageMessages in the channel's or the
 * server's list. The owner rule does not apply here; the owner's server list already holds everything.
 */
export function canManageMessages(
  server: Server | null | undefined,
  channel: Channel | null | undefined,
): boolean {
  const lists = [channel?.currentUserPermissions, server?.currentUserPermissions];
  return lists.some(
    (granted) =>
      granted?.includes('Administrator') === true || granted?.includes('ManageMessages') === true,
  );
}
