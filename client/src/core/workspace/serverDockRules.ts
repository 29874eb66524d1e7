// The small decisions of the server dock, kept apart from the views so they read (and test) plainly.
import { formatCount } from '../ui';
import type { Server } from '../records';

/** The home badge: every unread notification and channel message; nothing at zero. */
export function homeBadgeText(
  notificationUnread: number,
  channelCounts: Readonly<Record<string, number>>,
): string | null {
  const total = Object.values(channelCounts).reduce(
    (sum, count) => sum + count,
    notificationUnread,
  );
  return total > 0 ? formatCount(total) : null;
}

/** How far the server menu's corner may sit from the window's right and bottom edges. */
export const SERVER_MENU_RIGHT_ROOM = 212;
export const SERVER_MENU_BOTTOM_ROOM = 96;

/** The menu opens at the pointer, pulled in so that it keeps its room before the window's edges. */
export function serverMenuPoint(
  pointer: { x: number; y: number },
  window: { width: number; height: number },
): { x: number; y: number } {
  return {
    x: Math.max(0, Math.min(pointer.x, window.width - SERVER_MENU_RIGHT_ROOM)),
    y: Math.max(0, Math.min(pointer.y, window.height - SERVER_MENU_BOTTOM_ROOM)),
  };
}

export type RemovalMode = 'delete' | 'leave';

export function removalModeFor(server: Server, userId: string | undefined): RemovalMode {
  return server.ownerId === userId ? 'delete' : 'leave';
}

export function canOpenServerSettings(server: Server, userId: string | undefined): boolean {
  return (
    server.ownerId === userId ||
    server.currentUserPermissions.includes('ManageServerSettings') ||
    server.currentUserPermissions.includes('ManageRoles')
  );
}

/** Deleting needs the exact name (case counts); surrounding spaces are forgiven. */
export function removalConfirmed(mode: RemovalMode, typed: string, serverName: string): boolean {
  return mode === 'leave' || typed.trim() === serverName;
}
