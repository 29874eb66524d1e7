import type { CSSProperties } from 'react';
import type { Role } from '../../core/records';
import './RoleChip.css';

/** The swatch of a role without a colour, as the role editor draws it. */
const UNCOLORED_ROLE = '#5c6578';

export function RoleChip({ role }: { role: Role }) {
  const style = { '--role-color': role.colorHex ?? UNCOLORED_ROLE } as CSSProperties;
  return (
    <li className="role-chip" style={style}>
      <span className="role-chip__swatch" aria-hidden="true" />
      <span className="role-chip__name" title={role.name}>
        {role.name}
      </span>
    </li>
  );
}
