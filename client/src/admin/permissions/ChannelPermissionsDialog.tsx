import { useMemo } from 'react';
import { useTranslation } from '../../core/i18n';
import type { Server } from '../../core/records';
import { Button, Dialog } from '../../core/ui';
import { addRuleFor, removeRule, replaceRule, sidebarPayload } from './overrideRules';
import type { RuleTarget } from './overrideRules';
import type { OverrideSurface } from './overrideSurfaces';
import { memberServerName, membersByName } from './overrideTargets';
import { RuleAdder } from './RuleAdder';
import { RulesLoadFailure } from './RulesLoadFailure';
import { SidebarRuleCard } from './SidebarRuleCard';
import { useOverrideTargets } from './useOverrideTargets';
import { useSurfaceRules } from './useSurfaceRules';
import './overrideEditors.css';

export interface ChannelPermissionsDialogProps {
  server: Server;
  surface: OverrideSurface;
  onClose: () => void;
}

const roleTarget = (roleId: string): RuleTarget => ({
  targetType: 'Role',
  targetRoleId: roleId,
  targetUserId: null,
});

const memberTarget = (userId: string): RuleTarget => ({
  targetType: 'Member',
  targetRoleId: null,
  targetUserId: userId,
});

/** The override rules of one channel or category, from the sidebar. Mounted only while open. */
export function ChannelPermissionsDialog({
  server,
  surface,
  onClose,
}: ChannelPermissionsDialogProps) {
  const { t } = useTranslation();
  const editor = useSurfaceRules(server.id, surface, { everyoneFirst: true });
  const { roles, members } = useOverrideTargets(server.id);
  const memberOptions = useMemo(
    () =>
      membersByName(members, memberServerName).map((member) => ({
        value: member.userId,
        label: memberServerName(member),
      })),
    [members],
  );
  const roleOptions = roles.map((role) => ({ value: role.id, label: role.name }));
  const ready = editor.status === 'ready';
  const locked = !ready || editor.saving;

  const save = async () => {
    if (await editor.save(sidebarPayload(editor.rules))) onClose();
  };

  return (
    <Dialog
      open
      onClose={onClose}
      dismissible={!editor.saving}
      size="lg"
      title={t('common.permissions')}
      description={t(
        surface.kind === 'channel'
          ? 'channelSidebar.modal.permissionsBodyChannel'
          : 'channelSidebar.modal.permissionsBodyCategory',
      )}
      kicker={surface.name}
      testId="channel-permissions-dialog"
      footer={
        <>
          <Button variant="ghost" onClick={onClose} disabled={editor.saving}>
            {t('common.cancel')}
          </Button>
          <Button
            variant="primary"
            busy={editor.saving}
            disabled={!ready}
            onClick={() => void save()}
            data-testid="channel-permissions-save"
          >
            {editor.saving ? t('serverSettings.permissions.saveBusy') : t('common.save')}
          </Button>
        </>
      }
    >
      <div className="override-dialog">
        {editor.status === 'loading' ? (
          <div className="override-dialog__loading" aria-busy="true">
            <h3>{t('channelSidebar.permissions.loadingTitle')}</h3>
            <p>{t('channelSidebar.permissions.loadingBody')}</p>
          </div>
        ) : null}
        {editor.status === 'failed' ? <RulesLoadFailure onRetry={editor.retry} /> : null}
        {ready ? (
          <>
            <div className="override-dialog__adders">
              <RuleAdder
                label={t('channelSidebar.permissions.addRoleRule')}
                placeholder={t('channelSidebar.permissions.selectRole')}
                options={roleOptions}
                disabled={locked}
                onAdd={(roleId) => {
                  editor.setRules((rules) => addRuleFor(rules, roleTarget(roleId)));
                }}
              />
              <RuleAdder
                label={t('channelSidebar.permissions.addMemberRule')}
                placeholder={t('channelSidebar.permissions.selectMember')}
                options={memberOptions}
                disabled={locked}
                onAdd={(userId) => {
                  editor.setRules((rules) => addRuleFor(rules, memberTarget(userId)));
                }}
              />
            </div>
            {editor.rules.map((rule) => (
              <SidebarRuleCard
                key={rule.key}
                rule={rule}
                roles={roles}
                members={members}
                disabled={locked}
                onChange={(changed) => {
                  editor.setRules((rules) => replaceRule(rules, changed));
                }}
                onRemove={() => {
                  editor.setRules((rules) => removeRule(rules, rule.key));
                }}
              />
            ))}
          </>
        ) : null}
      </div>
    </Dialog>
  );
}
