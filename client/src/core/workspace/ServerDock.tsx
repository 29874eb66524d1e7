import { Plus } from 'lucide-react';
import { useState } from 'react';
import type { MouseEvent } from 'react';
import { useTranslation } from '../i18n';
import type { Server } from '../records';
import { useAuthStore } from '../stores/authStore';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { useNotificationStore } from '../stores/notificationStore';
import { useServerStore } from '../stores/serverStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { ParluneGlyph } from '../shell/ParluneGlyph';
import { Avatar, ContextMenu, IconButton, Tooltip } from '../ui';
import type { MenuItem } from '../ui';
import { useServerSettingsStore } from '../../admin/serverSettings/serverSettingsStore';
import { useCreateServerDialogStore } from './createServerDialogStore';
import { openServer, selectHome } from './navigation';
import {
  canOpenServerSettings,
  homeBadgeText,
  removalModeFor,
  serverMenuPoint,
} from './serverDockRules';
import type { RemovalMode } from './serverDockRules';
import { ServerRemovalDialog } from './ServerRemovalDialog';
import './ServerDock.css';

function open(serverId: string): Promise<void> {
  return openServer(serverId).catch((error: unknown) => {
    console.warn('[app] the server could not be loaded', error);
  });
}

function HomeButton() {
  const { t } = useTranslation();
  const active = useWorkspaceStore((state) => state.activeWorkspace === 'friends');
  const notificationUnread = useNotificationStore((state) => state.unreadCount);
  const channelCounts = useChannelReadStateStore((state) => state.counts);
  const badge = homeBadgeText(notificationUnread, channelCounts);
  return (
    <Tooltip content={t('serverSidebar.homeAria')} describes={false}>
      <button
        type="button"
        className="server-dock__button server-dock__button--home"
        aria-label={t('serverSidebar.homeAria')}
        aria-pressed={active}
        data-active={active || undefined}
        onClick={selectHome}
      >
        <ParluneGlyph className="server-dock__glyph" />
        {badge ? (
          <span className="server-dock__badge" data-testid="home-badge">
            {badge}
          </span>
        ) : null}
      </button>
    </Tooltip>
  );
}

interface ServerButtonProps {
  server: Server;
  active: boolean;
  onMenu: (server: Server, event: MouseEvent) => void;
}

function ServerButton({ server, active, onMenu }: ServerButtonProps) {
  return (
    <Tooltip content={server.name} describes={false}>
      <button
        type="button"
        className="server-dock__button"
        aria-label={server.name}
        aria-current={active || undefined}
        data-active={active || undefined}
        data-testid="dock-server"
        onClick={() => void open(server.id)}
        onContextMenu={(event) => {
          event.preventDefault();
          onMenu(server, event);
        }}
      >
        <Avatar
          id={server.id}
          name={server.name}
          imageUrl={server.iconUrl}
          shape="rounded"
          size="md"
        />
      </button>
    </Tooltip>
  );
}

interface MenuState {
  server: Server;
  position: { x: number; y: number };
}

/** Home, one button per server, and the add button; a secondary click opens a server's menu. */
export function ServerDock() {
  const { t } = useTranslation();
  const servers = useServerStore((state) => state.servers);
  const activeServerId = useServerStore((state) => state.activeServerId);
  const inServerSpace = useWorkspaceStore((state) => state.activeWorkspace === 'server');
  const userId = useAuthStore((state) => state.user?.id);
  const openCreateDialog = useCreateServerDialogStore((state) => state.openDialog);
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [removal, setRemoval] = useState<{ server: Server; mode: RemovalMode } | null>(null);

  const openMenu = (server: Server, event: MouseEvent) => {
    const viewport = { width: window.innerWidth, height: window.innerHeight };
    setMenu({
      server,
      position: serverMenuPoint({ x: event.clientX, y: event.clientY }, viewport),
    });
  };

  const menuEntries = (server: Server): MenuItem[] => {
    const entries: MenuItem[] = [];
    if (canOpenServerSettings(server, userId))
      entries.push({
        id: 'settings',
        label: t('serverSidebar.menu.settings'),
        onSelect: () => {
          void open(server.id).then(() => {
            useServerSettingsStore.getState().openFor(server.id);
          });
        },
      });
    const mode = removalModeFor(server, userId);
    entries.push({
      id: mode,
      label: t(mode === 'delete' ? 'serverSidebar.menu.delete' : 'serverSidebar.menu.leave'),
      danger: true,
      onSelect: () => {
        setRemoval({ server, mode });
      },
    });
    return entries;
  };

  return (
    <nav
      className="server-dock"
      aria-label={t('serverSidebar.dockLabel')}
      data-testid="server-dock"
    >
      <HomeButton />
      <span className="server-dock__divider" aria-hidden="true" />
      <div className="server-dock__servers">
        {servers.map((server) => (
          <ServerButton
            key={server.id}
            server={server}
            active={inServerSpace && server.id === activeServerId}
            onMenu={openMenu}
          />
        ))}
      </div>
      <IconButton
        className="server-dock__add"
        label={t('serverSidebar.addServer')}
        icon={<Plus />}
        onClick={openCreateDialog}
      />
      <ContextMenu
        position={menu?.position ?? null}
        onClose={() => {
          setMenu(null);
        }}
        entries={menu ? menuEntries(menu.server) : []}
        label={menu?.server.name ?? ''}
      />
      {removal ? (
        <ServerRemovalDialog
          server={removal.server}
          mode={removal.mode}
          onClose={() => {
            setRemoval(null);
          }}
        />
      ) : null}
    </nav>
  );
}
