import { useTranslation } from '../../core/i18n';
import type { PermissionName } from '../../core/records';
import { Tooltip } from '../../core/ui';
import type { PillState } from './overrideRules';
import { permissionDescriptionKey, permissionLabelKey } from './permissionTexts';

export interface PermissionPillProps {
  permission: PermissionName;
  state: PillState;
  disabled: boolean;
  onPress: () => void;
}

/** One permission of a rule card: its label and whether the rule allows it, denies it or neither. */
export function PermissionPill({ permission, state, disabled, onPress }: PermissionPillProps) {
  const { t } = useTranslation();
  const stateText =
    state === 'allow'
      ? t('serverSettings.permissions.allowState')
      : state === 'deny'
        ? t('serverSettings.permissions.denyState')
        : '+';
  return (
    <Tooltip content={t(permissionDescriptionKey(permission))}>
      <button
        type="button"
        className={`permission-pill permission-pill--${state}`}
        data-testid="permission-pill"
        data-permission={permission}
        data-state={state}
        disabled={disabled}
        onClick={onPress}
      >
        <span className="permission-pill__label">{t(permissionLabelKey(permission))}</span>
        <span className="permission-pill__state">{stateText}</span>
      </button>
    </Tooltip>
  );
}
