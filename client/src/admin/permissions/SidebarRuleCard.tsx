import { Trash2 } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { PERMISSION_NAMES } from '../../core/records';
import type { PermissionName, Role, ServerMember } from '../../core/records';
import { IconButton } from '../../core/ui';
import { pillState, removableRule, toggleInRow } from './overrideRules';
import type { DraftRule, RuleRow } from './overrideRules';
import { memberServerName } from './overrideTargets';
import { permissionLabelKey } from './permissionTexts';

export interface SidebarRuleCardProps {
  rule: DraftRule;
  roles: readonly Role[];
  members: readonly ServerMember[];
  disabled: boolean;
  onChange: (rule: DraftRule) => void;
  onRemove: () => void;
}

function useRuleNaming(rule: DraftRule, roles: readonly Role[], members: readonly ServerMember[]) {
  const { t } = useTranslation();
  if (rule.targetType === 'Everyone')
    return {
      name: t('serverSettings.roles.defaultChip'),
      caption: t('channelSidebar.permissions.baseAccess'),
    };
  if (rule.targetType === 'Role')
    return {
      name:
        roles.find((role) => role.id === rule.targetRoleId)?.name ??
        t('serverSettings.permissions.roleLabel'),
      caption: t('channelSidebar.permissions.roleRule'),
    };
  const member = members.find((entry) => entry.userId === rule.targetUserId);
  return {
    name: member ? memberServerName(member) : t('serverSettings.permissions.memberLabel'),
    caption: t('channelSidebar.permissions.memberRule'),
  };
}

interface RowProps {
  row: RuleRow;
  rule: DraftRule;
  disabled: boolean;
  onToggle: (name: PermissionName) => void;
}

function NameRow({ row, rule, disabled, onToggle }: RowProps) {
  const { t } = useTranslation();
  return (
    <div className="override-rule__row" data-row={row}>
      <h4 className="override-rule__row-title">
        {t(
          row === 'allow' ? 'serverSettings.permissions.allow' : 'serverSettings.permissions.deny',
        )}
      </h4>
      <div className={`override-rule__names override-rule__names--${row}`}>
        {PERMISSION_NAMES.map((name) => (
          <button
            key={name}
            type="button"
            className="override-rule__name"
            aria-pressed={pillState(rule, name) === row}
            data-permission={name}
            disabled={disabled}
            onClick={() => {
              onToggle(name);
            }}
          >
            {t(permissionLabelKey(name))}
          </button>
        ))}
      </div>
    </div>
  );
}

/** One rule of the sidebar dialog: whom it names, an Allow row and a Deny row of every permission. */
export function SidebarRuleCard({
  rule,
  roles,
  members,
  disabled,
  onChange,
  onRemove,
}: SidebarRuleCardProps) {
  const { t } = useTranslation();
  const { name, caption } = useRuleNaming(rule, roles, members);
  const toggle = (row: RuleRow) => (permission: PermissionName) => {
    onChange(toggleInRow(rule, permission, row));
  };
  return (
    <article className="override-rule" data-testid="sidebar-rule" data-target={rule.targetType}>
      <header className="override-rule__header">
        <div className="override-rule__who">
          <p className="override-rule__name-label" title={name}>
            {name}
          </p>
          <p className="override-rule__caption">{caption}</p>
        </div>
        {removableRule(rule) ? (
          <IconButton
            label={t('serverSettings.permissions.remove')}
            icon={<Trash2 />}
            size="sm"
            variant="danger"
            disabled={disabled}
            onClick={onRemove}
          />
        ) : null}
      </header>
      <NameRow row="allow" rule={rule} disabled={disabled} onToggle={toggle('allow')} />
      <NameRow row="deny" rule={rule} disabled={disabled} onToggle={toggle('deny')} />
    </article>
  );
}
