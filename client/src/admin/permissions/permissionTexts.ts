// Dictionary keys of a permission's label and description, derived from its name.
import type { TranslationKey } from '../../core/i18n';
import type { PermissionName } from '../../core/records';

type CamelName = Uncapitalize<PermissionName>;

function camelName(permission: PermissionName): CamelName {
  return (permission.charAt(0).toLowerCase() + permission.slice(1)) as CamelName;
}

export function permissionLabelKey(permission: PermissionName): TranslationKey {
  return `serverPermissions.${camelName(permission)}.label`;
}

export function permissionDescriptionKey(permission: PermissionName): TranslationKey {
  return `serverPermissions.${camelName(permission)}.description`;
}
