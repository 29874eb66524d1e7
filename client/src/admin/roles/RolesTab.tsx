import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import type { Server } from '../../core/records';
import { EmptyState } from '../../core/ui';
import {
  canEditRole,
  canManageRoles,
  lockedRoleCount,
  orderAfterDrop,
} from '../permissions/roleHierarchy';
import { sortRoles } from '../permissions/roleOrder';
import { useHierarchyContext } from '../permissions/useHierarchyContext';
import { RoleEditor } from './RoleEditor';
import { RoleList } from './RoleList';
import { createRole, reorderRoles } from './roleActions';
import './RolesTab.css';

/** The server's roles beside the editor of the selected one. */
export function RolesTab({ server }: { server: Server }) {
  const { t } = useTranslation();
  const context = useHierarchyContext(server.id);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [reordering, setReordering] = useState(false);

  const ordered = sortRoles(context.roles);
  const listed = ordered.filter((role) => !role.isSystemDefault);
  const defaultRole = ordered.find((role) => role.isSystemDefault) ?? null;
  const shown = defaultRole ? [...listed, defaultRole] : listed;
  const selected = shown.find((role) => role.id === selectedId) ?? shown[0] ?? null;
  const locked = lockedRoleCount(context, listed);

  const create = async () => {
    setCreating(true);
    await createRole(server.id, (role) => setSelectedId(role.id));
    setCreating(false);
  };

  const drop = async (from: number, slot: number) => {
    const order = orderAfterDrop(
      listed.map((role) => role.id),
      locked,
      from,
      slot,
    );
    if (!order) return;
    setReordering(true);
    await reorderRoles(server.id, order);
    setReordering(false);
  };

  return (
    <div className="roles-tab" data-testid="roles-tab">
      <RoleList
        listed={listed}
        defaultRole={defaultRole}
        selectedId={selected?.id ?? null}
        locked={locked}
        canCreate={canManageRoles(context)}
        creating={creating}
        reordering={reordering}
        onSelect={setSelectedId}
        onCreate={() => void create()}
        onDrop={(from, slot) => void drop(from, slot)}
      />
      {selected ? (
        <RoleEditor
          key={selected.id}
          serverId={server.id}
          role={selected}
          editable={canEditRole(context, selected)}
          reordering={reordering}
        />
      ) : (
        <EmptyState className="roles-tab__empty" title={t('serverSettings.roles.empty')} />
      )}
    </div>
  );
}
