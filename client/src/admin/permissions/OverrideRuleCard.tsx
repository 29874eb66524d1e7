import { Trash2 } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { OverrideTargetType, Role, ServerMember } from '../../core/records';
import { Button, Select } from '../../core/ui';
import type { SelectOption } from '../../core/ui';
import { OVERRIDE_GROUPS } from './overrideGroups';
import { cyclePill, pillState, retarget } from './overrideRules';
import type { DraftRule } from './overrideRules';
import { PermissionPill } from './PermissionPill';

export interface OverrideRuleCardProps {
  rule: DraftRule;
  /** Most senior first, without the built-in role. */
  roles: readonly Role[];
  /** In display-name order. */
  members: readonly ServerMember[];
  disabled: boolean;
  onChange: (rule: DraftRule) => void;
  onRemove: () => void;
}

const TARGET_TYPES: readonly OverrideTargetType[] = ['Everyone', 'Role', 'Member'];

/** The target picker's options, keeping a target the lists no longer hold so it is not lost. */
function targetOptions(
  listed: SelectOption<string>[],
  current: string | null,
  unknownLabel: string,
): SelectOption<string>[] {
  if (current === null || listed.some((option) => option.value === current)) return listed;
  return [...listed, { value: current, label: unknownLabel }];
}

/** One rule of the settings editor: whom it names, and a pill per permission in five groups. */
export function OverrideRuleCard({
  rule,
  roles,
  members,
  disabled,
  onChange,
  onRemove,
}: OverrideRuleCardProps) {
  const { t } = useTranslation();
  const typeLabels: Record<OverrideTargetType, string> = {
    Everyone: t('serverSettings.permissions.targetTypeEveryone'),
    Role: t('serverSettings.permissions.targetTypeRole'),
    Member: t('serverSettings.permissions.targetTypeMember'),
  };
  const roleOptions = targetOptions(
    roles.map((role) => ({ value: role.id, label: role.name })),
    rule.targetRoleId,
    t('serverSettings.permissions.roleLabel'),
  );
  const memberOptions = targetOptions(
    members.map((member) => ({
      value: member.userId,
      label: `${member.displayName} · @${member.username}`,
    })),
    rule.targetUserId,
    t('serverSettings.permissions.memberLabel'),
  );

  return (
    <article className="override-card" data-testid="override-rule-card">
      <div className="override-card__target">
        <Select
          label={t('serverSettings.permissions.targetType')}
          value={rule.targetType}
          options={TARGET_TYPES.map((type) => ({ value: type, label: typeLabels[type] }))}
          disabled={disabled}
          onValueChange={(type) => {
            onChange(retarget(rule, type, roles[0]?.id ?? null, members[0]?.userId ?? null));
          }}
        />
        {rule.targetType === 'Role' ? (
          <Select
            label={t('serverSettings.permissions.roleLabel')}
            value={rule.targetRoleId ?? ''}
            options={
              roleOptions.length > 0
                ? roleOptions
                : [{ value: '', label: t('serverSettings.permissions.noRole') }]
            }
            disabled={disabled || roleOptions.length === 0}
            onValueChange={(targetRoleId) => {
              onChange({ ...rule, targetRoleId });
            }}
          />
        ) : null}
        {rule.targetType === 'Member' ? (
          <Select
            label={t('serverSettings.permissions.memberLabel')}
            value={rule.targetUserId ?? ''}
            options={
              memberOptions.length > 0
                ? memberOptions
                : [{ value: '', label: t('serverSettings.permissions.noMember') }]
            }
            disabled={disabled || memberOptions.length === 0}
            onValueChange={(targetUserId) => {
              onChange({ ...rule, targetUserId });
            }}
          />
        ) : null}
        <Button
          variant="ghost"
          size="sm"
          icon={<Trash2 />}
          className="override-card__remove"
          disabled={disabled}
          onClick={onRemove}
        >
          {t('serverSettings.permissions.remove')}
        </Button>
      </div>
      {OVERRIDE_GROUPS.map((group) => (
        <section key={group.id} className="override-card__group">
          <h4 className="override-card__group-title">
            {t(`serverSettings.permissions.group.${group.id}.title`)}
          </h4>
          <p className="override-card__group-body">
            {t(`serverSettings.permissions.group.${group.id}.body`)}
          </p>
          <div className="override-card__pills">
            {group.permissions.map((permission) => (
              <PermissionPill
                key={permission}
                permission={permission}
                state={pillState(rule, permission)}
                disabled={disabled}
                onPress={() => {
                  onChange(cyclePill(rule, permission));
                }}
              />
            ))}
          </div>
        </section>
      ))}
    </article>
  );
}
