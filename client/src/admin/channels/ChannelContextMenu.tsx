import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import type { Server } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { ContextMenu } from '../../core/ui';
import { ChannelPermissionsDialog } from '../permissions/ChannelPermissionsDialog';
import { channelMenuEntries } from './channelMenuEntries';
import type { ChannelMenuTarget } from './channelMenuEntries';
import type { MenuPoint } from '../../core/ui';

export interface ChannelMenuRequest {
  target: ChannelMenuTarget;
  position: MenuPoint;
}

export interface ChannelContextMenuProps {
  server: Server;
  /** The open menu; null while closed. */
  request: ChannelMenuRequest | null;
  onClose: () => void;
}

/** The menu of a channel row or a category header, and the dialogs its entries open. */
export function ChannelContextMenu({ server, request, onClose }: ChannelContextMenuProps) {
  const { t } = useTranslation();
  const userId = useAuthStore((state) => state.user?.id);
  const [permissionsOf, setPermissionsOf] = useState<ChannelMenuTarget | null>(null);
  const entries = request
    ? channelMenuEntries(server, userId, request.target, { openPermissions: setPermissionsOf }, t)
    : [];

  return (
    <>
      <ContextMenu
        position={request && entries.length > 0 ? request.position : null}
        entries={entries}
        label={request?.target.name ?? ''}
        onClose={onClose}
      />
      {permissionsOf ? (
        <ChannelPermissionsDialog
          key={`${permissionsOf.kind}:${permissionsOf.id}`}
          server={server}
          surface={permissionsOf}
          onClose={() => {
            setPermissionsOf(null);
          }}
        />
      ) : null}
    </>
  );
}
