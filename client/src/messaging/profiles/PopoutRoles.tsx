import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import type { Role } from '../../core/records';
import { RoleChip } from './RoleChip';

/** Shown before the rest hides behind the "show all" button. */
const FIRST_ROLES = 4;

/** The member's roles, most senior first. */
export function PopoutRoles({ roles }: { roles: readonly Role[] }) {
  const { t } = useTranslation();
  const [showAll, setShowAll] = useState(false);
  const shown = showAll ? roles : roles.slice(0, FIRST_ROLES);
  return (
    <section className="member-popout__section" aria-label={t('members.popout.roles')}>
      <h3 className="member-popout__heading">{t('members.popout.roles')}</h3>
      {roles.length === 0 ? (
        <p className="member-popout__empty">{t('members.popout.rolesEmpty')}</p>
      ) : (
        <ul className="role-chips">
          {shown.map((role) => (
            <RoleChip key={role.id} role={role} />
          ))}
          {shown.length < roles.length ? (
            <li>
              <button
                type="button"
                className="role-chips__more"
                onClick={() => {
                  setShowAll(true);
                }}
              >
                {t('members.popout.moreRoles')} ({roles.length - shown.length})
              </button>
            </li>
          ) : null}
        </ul>
      )}
    </section>
  );
}
