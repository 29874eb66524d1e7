import { useTranslation } from '../../core/i18n';
import { PERMISSION_NAMES } from '../../core/records';
import type { PermissionName } from '../../core/records';
import { Switch } from '../../core/ui';
import { permissionDescriptionKey, permissionLabelKey } from '../permissions/permissionTexts';

export interface RolePermissionListProps {
  granted: readonly PermissionName[];
  disabled: boolean;
  onToggle: (name: PermissionName, granted: boolean) => void;
}

/** One switch per permission, with its description under the label. */
export function RolePermissionList({ granted, disabled, onToggle }: RolePermissionListProps) {
  const { t } = useTranslation();
  return (
    <ul className="role-toggles">
      {PERMISSION_NAMES.map((name) => (
        <RoleToggle
          key={name}
          title={t(permissionLabelKey(name))}
          body={t(permissionDescriptionKey(name))}
          checked={granted.includes(name)}
          disabled={disabled}
          testId={`role-permission-${name}`}
          onChange={(checked) => {
            onToggle(name, checked);
          }}
        />
      ))}
    </ul>
  );
}

export interface RoleToggleProps {
  title: string;
  body: string;
  checked: boolean;
  disabled: boolean;
  testId: string;
  onChange: (checked: boolean) => void;
}

export function RoleToggle({ title, body, checked, disabled, testId, onChange }: RoleToggleProps) {
  return (
    <li className="role-toggle">
      <Switch
        label={title}
        checked={checked}
        disabled={disabled}
        data-testid={testId}
        onCheckedChange={onChange}
      />
      <p className="role-toggle__body">{body}</p>
    </li>
  );
}
