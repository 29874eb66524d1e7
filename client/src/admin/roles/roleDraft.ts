// The role editor's working copy: the five fields a save sends.
import type { RoleUpdate } from '../../core/api/serverApi';
import { PERMISSION_NAMES } from '../../core/records';
import type { PermissionName, Role } from '../../core/records';

export const NO_COLOR_SWATCH = '#5c6578';
export const ROLE_NAME_MAX = 64;
export const ROLE_COLOR_PRESETS = [
  '#E67E22',
  '#E74C3C',
  '#1ABC9C',
  '#2ECC71',
  '#3498DB',
  '#9B59B6',
  '#95A5A6',
] as const;

export type RoleDraft = Required<RoleUpdate>;

export function draftOf(role: Role): RoleDraft {
  return {
    name: role.name,
    colorHex: role.colorHex,
    permissions: [...role.permissions],
    displaySeparately: role.displaySeparately,
    mentionable: role.mentionable,
  };
}

/** Grants or withdraws one permission, keeping the editor's order. */
export function withPermission(
  permissions: readonly PermissionName[],
  name: PermissionName,
  granted: boolean,
): PermissionName[] {
  const held = new Set(permissions);
  if (granted) held.add(name);
  else held.delete(name);
  return PERMISSION_NAMES.filter((entry) => held.has(entry));
}

/** What a save sends: the name without surrounding spaces. */
export function savedFields(draft: RoleDraft): RoleDraft {
  return { ...draft, name: draft.name.trim() };
}
