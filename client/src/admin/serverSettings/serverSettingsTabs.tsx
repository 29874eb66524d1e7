// The tabs of the server settings window in navigation order, each shown by permission. The window
// opens on the first one the user may see.
import type { ReactNode } from 'react';
import { Ban, Crown, Gauge, KeyRound, Link, ScrollText, Smile, Sparkles } from 'lucide-react';
import type { TranslationKey } from '../../core/i18n';
import type { PermissionName, Server } from '../../core/records';
import { hasServerPermission } from '../permissions/permissionChecks';
import { PermissionsTab } from '../permissions/PermissionsTab';
import { RolesTab } from '../roles/RolesTab';

export type ServerSettingsTabId =
  | 'general'
  | 'permissions'
  | 'roles'
  | 'reactionRoles'
  | 'emojis'
  | 'moderation'
  | 'bans'
  | 'invites';

export interface ServerSettingsTab {
  id: ServerSettingsTabId;
  nav: TranslationKey;
  /** Kicker, title and body above the tab's content. */
  header: readonly [TranslationKey, TranslationKey, TranslationKey];
  /** Any one of these opens the tab. */
  needs: readonly PermissionName[];
  render: (server: Server) => ReactNode;
}

const ICON_PROPS = { size: 16, strokeWidth: 1.75 } as const;

export const TAB_ICONS: Record<ServerSettingsTabId, ReactNode> = {
  general: <Gauge {...ICON_PROPS} />,
  permissions: <KeyRound {...ICON_PROPS} />,
  roles: <Crown {...ICON_PROPS} />,
  reactionRoles: <Sparkles {...ICON_PROPS} />,
  emojis: <Smile {...ICON_PROPS} />,
  moderation: <ScrollText {...ICON_PROPS} />,
  bans: <Ban {...ICON_PROPS} />,
  invites: <Link {...ICON_PROPS} />,
};

export const SERVER_SETTINGS_TABS: readonly ServerSettingsTab[] = [
  {
    id: 'permissions',
    nav: 'serverSettings.nav.permissions',
    header: [
      'serverSettings.header.permissionsKicker',
      'serverSettings.header.permissionsTitle',
      'serverSettings.header.permissionsBody',
    ],
    needs: ['EditChannels'],
    render: (server) => <PermissionsTab server={server} />,
  },
  {
    id: 'roles',
    nav: 'serverSettings.nav.roles',
    header: [
      'serverSettings.header.rolesKicker',
      'serverSettings.header.rolesTitle',
      'serverSettings.header.rolesBody',
    ],
    needs: ['ManageRoles'],
    render: (server) => <RolesTab server={server} />,
  },
];

export function visibleTabs(
  server: Server,
  userId: string | null | undefined,
  tabs: readonly ServerSettingsTab[] = SERVER_SETTINGS_TABS,
): ServerSettingsTab[] {
  return tabs.filter((tab) =>
    tab.needs.some((permission) => hasServerPermission(server, permission, userId)),
  );
}
