import { Plus } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from '../../core/i18n';
import type { Translator } from '../../core/i18n';
import type { ChannelCategory, Channel, Server } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import { Button, Skeleton } from '../../core/ui';
import { OverrideRuleCard } from './OverrideRuleCard';
import { emptyRule, removeRule, replaceRule, settingsPayload } from './overrideRules';
import { categorySurfaces, channelSurfaces, resolveSurface } from './overrideSurfaces';
import type { SurfaceKind, SurfaceOption } from './overrideSurfaces';
import { membersByName } from './overrideTargets';
import { hasServerPermission } from './permissionChecks';
import { RulesLoadFailure } from './RulesLoadFailure';
import { SurfacePicker } from './SurfacePicker';
import { useOverrideTargets } from './useOverrideTargets';
import { useSurfaceRules } from './useSurfaceRules';
import './overrideEditors.css';

const NO_CATEGORIES: readonly ChannelCategory[] = [];
const NO_CHANNELS: readonly Channel[] = [];

function useSurfaceOptions(serverId: string, kind: SurfaceKind): SurfaceOption[] {
  const categories = useServerStore((state) => state.categories[serverId] ?? NO_CATEGORIES);
  const channels = useServerStore((state) => state.channels[serverId] ?? NO_CHANNELS);
  return useMemo(
    () => (kind === 'category' ? categorySurfaces(categories) : channelSurfaces(channels)),
    [kind, categories, channels],
  );
}

function surfaceLabel(t: Translator['t'], surface: SurfaceOption | null): string {
  if (!surface) return t('serverSettings.permissions.resourceNone');
  return t(
    surface.kind === 'category'
      ? 'serverSettings.permissions.resourceCategory'
      : 'serverSettings.permissions.resourceChannel',
    { name: surface.name },
  );
}

/** The Permissions tab of server settings: override rules of one category or channel at a time. */
export function PermissionsTab({ server }: { server: Server }) {
  const { t } = useTranslation();
  const userId = useAuthStore((state) => state.user?.id);
  const canEdit =
    hasServerPermission(server, 'EditChannels', userId) ||
    hasServerPermission(server, 'ManageRoles', userId);
  const [kind, setKind] = useState<SurfaceKind>('category');
  const [chosen, setChosen] = useState<Record<SurfaceKind, string | null>>({
    category: null,
    channel: null,
  });
  const options = useSurfaceOptions(server.id, kind);
  const surface = resolveSurface(options, chosen[kind]);
  const { roles, members } = useOverrideTargets(server.id);
  const membersShown = useMemo(
    () => membersByName(members, (member) => member.displayName),
    [members],
  );
  const editor = useSurfaceRules(server.id, surface);
  const locked = !canEdit || editor.saving;

  const addRule = () => {
    editor.setRules((rules) => [
      ...rules,
      emptyRule({ targetType: 'Role', targetRoleId: roles[0]?.id ?? null, targetUserId: null }),
    ]);
  };

  return (
    <div className="permissions-tab" data-testid="permissions-tab">
      <SurfacePicker
        kind={kind}
        onKindChange={setKind}
        options={options}
        selected={surface}
        onSelect={(id) => {
          setChosen((previous) => ({ ...previous, [kind]: id }));
        }}
      />
      <section className="permissions-tab__section">
        <header className="permissions-tab__heading">
          <div>
            <h3 className="permissions-tab__title">
              {t('serverSettings.permissions.editorTitle')}
            </h3>
            <p className="permissions-tab__body">{t('serverSettings.permissions.editorBody')}</p>
          </div>
        </header>
        <p className="permissions-tab__surface" data-testid="permissions-surface-label">
          <span className="permissions-tab__surface-caption">
            {t('serverSettings.permissions.selectedSurfaceLabel')}
          </span>
          {surfaceLabel(t, surface)}
        </p>
        {editor.status === 'loading' ? (
          <div className="permissions-tab__loading" aria-busy="true">
            <p>{t('serverSettings.permissions.loading')}</p>
            <Skeleton height={120} />
          </div>
        ) : null}
        {editor.status === 'failed' ? <RulesLoadFailure onRetry={editor.retry} /> : null}
        {editor.status === 'ready' && editor.rules.length === 0 ? (
          <p className="permissions-tab__empty">{t('serverSettings.permissions.empty')}</p>
        ) : null}
        {editor.status === 'ready'
          ? editor.rules.map((rule) => (
              <OverrideRuleCard
                key={rule.key}
                rule={rule}
                roles={roles}
                members={membersShown}
                disabled={locked}
                onChange={(changed) => {
                  editor.setRules((rules) => replaceRule(rules, changed));
                }}
                onRemove={() => {
                  editor.setRules((rules) => removeRule(rules, rule.key));
                }}
              />
            ))
          : null}
        <footer className="permissions-tab__actions">
          <Button
            icon={<Plus />}
            disabled={locked || editor.status !== 'ready'}
            onClick={addRule}
            data-testid="permissions-new-rule"
          >
            {t('serverSettings.permissions.newRule')}
          </Button>
          <Button
            variant="primary"
            busy={editor.saving}
            disabled={!canEdit || editor.status !== 'ready' || surface === null}
            onClick={() => void editor.save(settingsPayload(editor.rules))}
            data-testid="permissions-save"
          >
            {editor.saving
              ? t('serverSettings.permissions.saveBusy')
              : t('serverSettings.permissions.save')}
          </Button>
        </footer>
      </section>
    </div>
  );
}
