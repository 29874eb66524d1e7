// What the menu of a channel row or a category header offers, by the user's permissions.
import type { TranslationKey } from '../../core/i18n';
import type { Server } from '../../core/records';
import type { MenuEntry } from '../../core/ui';
import { hasServerPermission } from '../permissions/permissionChecks';
import type { OverrideSurface } from '../permissions/overrideSurfaces';

/** A channel or a category, as the menu acts on it. */
export type ChannelMenuTarget = OverrideSurface;

export interface ChannelMenuActions {
  openPermissions: (target: ChannelMenuTarget) => void;
}

export function channelMenuEntries(
  server: Server,
  userId: string | null | undefined,
  target: ChannelMenuTarget,
  actions: ChannelMenuActions,
  t: (key: TranslationKey) => string,
): MenuEntry[] {
  const entries: MenuEntry[] = [];
  if (hasServerPermission(server, 'EditChannels', userId))
    entries.push({
      id: 'permissions',
      label: t('common.permissions'),
      onSelect: () => {
        actions.openPermissions(target);
      },
    });
  return entries;
}

/** Whether a secondary click on the target opens a menu at all. */
export function offersChannelMenu(server: Server, userId: string | null | undefined): boolean {
  return hasServerPermission(server, 'EditChannels', userId);
}
