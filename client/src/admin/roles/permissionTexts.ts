import type { TranslationKey } from '../../core/i18n';
import type { PermissionName } from '../../core/records';

function camelName(name: PermissionName): Uncapitalize<PermissionName> {
  return (name.charAt(0).toLowerCase() + name.slice(1)) as Uncapitalize<PermissionName>;
}

export function permissionLabelKey(name: PermissionName): TranslationKey {
  return `serverPermissions.${camelName(name)}.label`;
}

export function permissionDescriptionKey(name: PermissionName): TranslationKey {
  return `serverPermissions.${camelName(name)}.description`;
}
