// The entries of a member's context menu, built section by section; each section decides alone
// whether it has anything to offer this member.
import type { TranslationKey, TranslationValues } from '../../core/i18n';
import type { ServerMember } from '../../core/records';
import type { MenuEntry } from '../../core/ui';
import { assignableRoles, canEditMemberRoles } from '../permissions/roleHierarchy';
import type { HierarchyContext } from '../permissions/roleHierarchy';

export interface MemberMenuContext {
  serverId: string;
  member: ServerMember;
  hierarchy: HierarchyContext;
  t: (key: TranslationKey, values?: TranslationValues) => string;
  /** The role whose change is being saved; every role entry waits for it. */
  pendingRoleId: string | null;
  toggleRole: (roleId: string) => void;
  /** The signed-in user: nobody writes to or blocks themself. */
  ownUserId: string | null;
  /** The signed-in user has blocked this member. */
  blocked: boolean;
  /** The personal action whose request runs. */
  pendingPersonal: PersonalAction | null;
  runPersonal: (action: PersonalAction) => void;
}

export type PersonalAction = 'message' | 'block' | 'unblock';

export type MemberMenuSection = (context: MemberMenuContext) => MenuEntry[];

export const PENDING_MARK = '…';

const roleEntries: MemberMenuSection = ({ member, hierarchy, pendingRoleId, toggleRole }) => {
  if (!canEditMemberRoles(hierarchy, member)) return [];
  return assignableRoles(hierarchy).map((role) => ({
    id: `role-${role.id}`,
    label: role.id === pendingRoleId ? `${role.name} ${PENDING_MARK}` : role.name,
    checked: member.roleIds.includes(role.id),
    multiple: true,
    disabled: pendingRoleId !== null,
    onSelect: () => {
      toggleRole(role.id);
    },
  }));
};

const personalEntries: MemberMenuSection = (context) => {
  const { member, ownUserId, blocked, pendingPersonal, runPersonal, t } = context;
  if (member.isBot || member.userId === ownUserId) return [];
  const blockAction: PersonalAction = blocked ? 'unblock' : 'block';
  const blockLabel = blocked
    ? pendingPersonal === 'unblock'
      ? t('moderation.menu.unblocking')
      : t('moderation.menu.unblock')
    : pendingPersonal === 'block'
      ? t('moderation.menu.blocking')
      : t('moderation.menu.block');
  return [
    {
      id: 'message',
      label:
        pendingPersonal === 'message'
          ? t('moderation.menu.messageOpening')
          : t('moderation.menu.message'),
      disabled: pendingPersonal !== null,
      onSelect: () => {
        runPersonal('message');
      },
    },
    {
      id: blockAction,
      label: blockLabel,
      danger: !blocked,
      disabled: pendingPersonal !== null,
      onSelect: () => {
        runPersonal(blockAction);
      },
    },
  ];
};

/** Roles, then writing to and blocking the member: one group, as they are all about the person. */
const socialEntries: MemberMenuSection = (context) => [
  ...roleEntries(context),
  ...personalEntries(context),
];

export const MEMBER_MENU_SECTIONS: readonly MemberMenuSection[] = [socialEntries];

/** Every section's entries, with a separator between non-empty sections. */
export function memberMenuEntries(
  context: MemberMenuContext,
  sections: readonly MemberMenuSection[] = MEMBER_MENU_SECTIONS,
): MenuEntry[] {
  return sections
    .map((section) => section(context))
    .filter((entries) => entries.length > 0)
    .flatMap((entries, index) =>
      index === 0
        ? entries
        : [{ kind: 'separator' as const, id: `separator-${index}` }, ...entries],
    );
}
