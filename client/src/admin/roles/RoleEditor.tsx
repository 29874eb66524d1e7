import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import type { Role } from '../../core/records';
import { Badge, Button, Card, TextField } from '../../core/ui';
import { RoleColorField } from './RoleColorField';
import { RolePermissionList, RoleToggle } from './RolePermissionList';
import { deleteRole, saveRole } from './roleActions';
import { ROLE_NAME_MAX, draftOf, savedFields, withPermission } from './roleDraft';
import type { RoleDraft } from './roleDraft';

export interface RoleEditorProps {
  serverId: string;
  /** Keyed by the role's id, so a new selection starts from a fresh working copy. */
  role: Role;
  editable: boolean;
  /** A reorder is running: saving waits for it. */
  reordering: boolean;
}

/** Identity, settings and permissions of one role; nothing is written until Save. */
export function RoleEditor({ serverId, role, editable, reordering }: RoleEditorProps) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState<RoleDraft>(() => draftOf(role));
  const [busy, setBusy] = useState<'save' | 'delete' | null>(null);
  const isDefault = role.isSystemDefault;
  const identityLocked = !editable || isDefault;
  const update = (patch: Partial<RoleDraft>) => {
    setDraft((current) => ({ ...current, ...patch }));
  };

  const save = async () => {
    setBusy('save');
    await saveRole(serverId, role.id, savedFields(draft));
    setBusy(null);
  };

  const remove = async () => {
    if (!window.confirm(t('serverSettings.roles.deleteConfirm', { name: role.name }))) return;
    setBusy('delete');
    await deleteRole(serverId, role.id);
    setBusy(null);
  };

  const nameMissing = !isDefault && draft.name.trim() === '';

  return (
    <div className="role-editor" data-testid="role-editor">
      <Card
        title={t('serverSettings.roles.identityTitle')}
        description={t('serverSettings.roles.identityBody')}
        badge={
          <Badge tone={isDefault ? 'muted' : 'tide'}>
            {t(isDefault ? 'serverSettings.roles.defaultChip' : 'serverSettings.roles.customChip')}
          </Badge>
        }
      >
        <TextField
          label={t('serverSettings.roles.nameLabel')}
          value={draft.name}
          maxLength={ROLE_NAME_MAX}
          disabled={identityLocked}
          data-testid="role-name"
          onValueChange={(name) => {
            update({ name: name.slice(0, ROLE_NAME_MAX) });
          }}
        />
        <RoleColorField
          value={draft.colorHex}
          disabled={identityLocked}
          onChange={(colorHex) => {
            update({ colorHex });
          }}
        />
      </Card>
      <Card
        title={t('serverSettings.roles.settingsTitle')}
        description={t('serverSettings.roles.settingsBody')}
      >
        <ul className="role-toggles">
          <RoleToggle
            title={t('serverSettings.roles.displaySeparatelyTitle')}
            body={t('serverSettings.roles.displaySeparatelyBody')}
            checked={!isDefault && draft.displaySeparately}
            disabled={identityLocked}
            testId="role-display-separately"
            onChange={(displaySeparately) => {
              update({ displaySeparately });
            }}
          />
          <RoleToggle
            title={t('serverSettings.roles.mentionableTitle')}
            body={t('serverSettings.roles.mentionableBody')}
            checked={!isDefault && draft.mentionable}
            disabled={identityLocked}
            testId="role-mentionable"
            onChange={(mentionable) => {
              update({ mentionable });
            }}
          />
        </ul>
      </Card>
      <Card
        title={t('serverSettings.roles.permissionsTitle')}
        description={t('serverSettings.roles.permissionsBody')}
      >
        <RolePermissionList
          granted={draft.permissions}
          disabled={!editable}
          onToggle={(name, granted) => {
            update({ permissions: withPermission(draft.permissions, name, granted) });
          }}
        />
      </Card>
      <footer className="role-editor__footer">
        {isDefault ? null : (
          <Button
            variant="danger"
            disabled={!editable || busy === 'save'}
            busy={busy === 'delete'}
            data-testid="role-delete"
            onClick={() => void remove()}
          >
            {t('serverSettings.roles.delete')}
          </Button>
        )}
        <Button
          variant="primary"
          disabled={!editable || reordering || nameMissing || busy === 'delete'}
          busy={busy === 'save'}
          data-testid="role-save"
          onClick={() => void save()}
        >
          {t(busy === 'save' ? 'serverSettings.roles.saveBusy' : 'serverSettings.roles.save')}
        </Button>
      </footer>
    </div>
  );
}
