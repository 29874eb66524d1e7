// Role records for the tests of the role hierarchy and the role editors.
import type { Role } from '../../core/records';

export function aRole(id: string, position: number, fields: Partial<Role> = {}): Role {
  return {
    id,
    name: id,
    colorHex: null,
    position,
    permissions: [],
    displaySeparately: false,
    mentionable: false,
    isSystemDefault: false,
    memberCount: 0,
    ...fields,
  };
}
