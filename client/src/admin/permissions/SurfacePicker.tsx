import { useTranslation } from '../../core/i18n';
import { Badge, Select, Tabs } from '../../core/ui';
import type { SurfaceKind, SurfaceOption } from './overrideSurfaces';

export interface SurfacePickerProps {
  kind: SurfaceKind;
  onKindChange: (kind: SurfaceKind) => void;
  options: readonly SurfaceOption[];
  selected: SurfaceOption | null;
  onSelect: (id: string) => void;
}

/** Where the rules apply: categories or channels, then one of them. */
export function SurfacePicker({
  kind,
  onKindChange,
  options,
  selected,
  onSelect,
}: SurfacePickerProps) {
  const { t } = useTranslation();
  const empty = options.length === 0;
  return (
    <section className="permissions-tab__section">
      <header className="permissions-tab__heading">
        <div>
          <h3 className="permissions-tab__title">
            {t('serverSettings.permissions.resourceTitle')}
          </h3>
          <p className="permissions-tab__body">{t('serverSettings.permissions.resourceBody')}</p>
        </div>
        <Badge tone="tide">
          {t(
            kind === 'category'
              ? 'serverSettings.permissions.categoryChip'
              : 'serverSettings.permissions.channelChip',
          )}
        </Badge>
      </header>
      <Tabs
        label={t('serverSettings.permissions.resourceTitle')}
        value={kind}
        onValueChange={onKindChange}
        items={[
          { value: 'category', label: t('serverSettings.permissions.categoriesTab') },
          { value: 'channel', label: t('serverSettings.permissions.channelsTab') },
        ]}
      />
      <Select
        label={t(
          kind === 'category'
            ? 'serverSettings.permissions.selectCategory'
            : 'serverSettings.permissions.selectChannel',
        )}
        value={selected?.id ?? ''}
        options={
          empty
            ? [{ value: '', label: t('serverSettings.permissions.noResource') }]
            : options.map((option) => ({ value: option.id, label: option.label }))
        }
        disabled={empty}
        onValueChange={onSelect}
        data-testid="permissions-surface-picker"
      />
    </section>
  );
}
