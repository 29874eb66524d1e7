import { useRef } from 'react';
import { Plus } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { Role } from '../../core/records';
import { Badge, IconButton } from '../../core/ui';
import { NO_COLOR_SWATCH } from './roleDraft';
import { useRoleDrag } from './useRoleDrag';

export interface RoleListProps {
  /** Non-default roles, most senior first. */
  listed: readonly Role[];
  defaultRole: Role | null;
  selectedId: string | null;
  /** The size of the locked block at the top of `listed`. */
  locked: number;
  canCreate: boolean;
  creating: boolean;
  reordering: boolean;
  onSelect: (roleId: string) => void;
  onCreate: () => void;
  onDrop: (from: number, slot: number) => void;
}

export function RoleList({
  listed,
  defaultRole,
  selectedId,
  locked,
  canCreate,
  creating,
  reordering,
  onSelect,
  onCreate,
  onDrop,
}: RoleListProps) {
  const { t } = useTranslation();
  const listRef = useRef<HTMLUListElement>(null);
  const { drag, onRowPointerDown, swallowClick } = useRoleDrag(listRef, locked, onDrop);

  const row = (role: Role, index: number | null) => {
    const draggable = index !== null && index >= locked && !reordering;
    return (
      <li key={role.id} className="role-list__item">
        {index !== null && drag?.slot === index ? <DropLine /> : null}
        <button
          type="button"
          className="role-list__row"
          aria-current={role.id === selectedId || undefined}
          data-role-row={index !== null ? '' : undefined}
          data-dragging={drag?.from === index || undefined}
          data-draggable={draggable || undefined}
          data-testid="role-row"
          onPointerDown={(event) => {
            if (draggable) onRowPointerDown(index, event);
          }}
          onClick={() => {
            if (!swallowClick()) onSelect(role.id);
          }}
        >
          <span
            className="role-list__swatch"
            style={{ background: role.colorHex ?? NO_COLOR_SWATCH }}
            aria-hidden="true"
          />
          <span className="role-list__name" title={role.name}>
            {role.name}
          </span>
          {role.isSystemDefault ? <Badge>{t('serverSettings.roles.systemChip')}</Badge> : null}
        </button>
      </li>
    );
  };

  return (
    <aside className="role-list" aria-busy={reordering || undefined}>
      <header className="role-list__header">
        <h4 className="role-list__title">{t('serverSettings.roles.sidebarTitle')}</h4>
        <IconButton
          label={t('serverSettings.roles.createAria')}
          icon={<Plus />}
          size="sm"
          disabled={!canCreate || creating}
          onClick={onCreate}
        />
      </header>
      <ul className="role-list__rows" ref={listRef} data-testid="role-list">
        {listed.map((role, index) => row(role, index))}
        {drag?.slot === listed.length ? <DropLine /> : null}
        {defaultRole ? row(defaultRole, null) : null}
      </ul>
    </aside>
  );
}

function DropLine() {
  return <span className="role-list__drop" aria-hidden="true" data-testid="role-drop-line" />;
}
