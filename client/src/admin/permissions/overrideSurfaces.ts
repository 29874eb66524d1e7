// The categories and channels that carry override rules, as the settings editor offers them, and
// the requests that read and replace one surface's rules.
import { serverApi } from '../../core/api/serverApi';
import type { PermissionOverrideInput } from '../../core/api/serverApi';
import { compareText } from '../../core/i18n';
import type { Channel, ChannelCategory, PermissionOverride } from '../../core/records';

export type SurfaceKind = 'category' | 'channel';

/** Which rule list a request reads or replaces. */
export interface SurfaceRef {
  kind: SurfaceKind;
  id: string;
}

export interface OverrideSurface extends SurfaceRef {
  name: string;
}

export interface SurfaceOption extends OverrideSurface {
  /** The name as the picker shows it: channels carry their type's mark. */
  label: string;
}

export function categorySurfaces(categories: readonly ChannelCategory[]): SurfaceOption[] {
  return [...categories]
    .sort((a, b) => a.position - b.position)
    .map(({ id, name }) => ({ kind: 'category', id, name, label: name }));
}

const compareIds = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** By category id (channels outside categories first), then position, then name. */
export function channelSurfaces(channels: readonly Channel[]): SurfaceOption[] {
  return [...channels]
    .sort(
      (a, b) =>
        compareIds(a.categoryId ?? '', b.categoryId ?? '') ||
        a.position - b.position ||
        compareText(a.name, b.name),
    )
    .map(({ id, name, type }) => ({
      kind: 'channel',
      id,
      name,
      label: type === 'voice' ? `🎙 ${name}` : `# ${name}`,
    }));
}

/** The chosen surface while it still exists, else the first one (none when there is nothing). */
export function resolveSurface(
  options: readonly SurfaceOption[],
  selectedId: string | null,
): SurfaceOption | null {
  return options.find((option) => option.id === selectedId) ?? options[0] ?? null;
}

export function loadSurfaceRules(
  serverId: string,
  surface: SurfaceRef,
): Promise<PermissionOverride[]> {
  return surface.kind === 'channel'
    ? serverApi.getChannelPermissions(serverId, surface.id)
    : serverApi.getCategoryPermissions(serverId, surface.id);
}

export function saveSurfaceRules(
  serverId: string,
  surface: SurfaceRef,
  overrides: PermissionOverrideInput[],
): Promise<void> {
  return surface.kind === 'channel'
    ? serverApi.replaceChannelPermissions(serverId, surface.id, overrides)
    : serverApi.replaceCategoryPermissions(serverId, surface.id, overrides);
}
