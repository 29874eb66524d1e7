import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { useAuthStore } from '../../core/stores/authStore';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { useServerStore } from '../../core/stores/serverStore';
import { ContextMenu } from '../../core/ui';
import { useHierarchyContext } from '../permissions/useHierarchyContext';
import { memberMenuEntries } from './memberMenuEntries';
import type { PersonalAction } from './memberMenuEntries';
import { runPersonalAction } from './memberPersonalActions';
import { toggleMemberRole } from './memberRoleToggle';

export interface MemberContextMenuProps {
  serverId: string;
  /** The member the menu is about; null while closed. */
  userId: string | null;
  position: { x: number; y: number } | null;
  onClose: () => void;
}

/** What the current user may do to a member of the server; nothing is shown without an entry. */
export function MemberContextMenu({ serverId, userId, position, onClose }: MemberContextMenuProps) {
  const { t } = useTranslation();
  const hierarchy = useHierarchyContext(serverId);
  const member = useServerStore(
    (state) =>
      state.memberDirectory[serverId]?.find((entry) => entry.userId === userId) ??
      state.members[serverId]?.find((entry) => entry.userId === userId),
  );
  const [pendingRoleId, setPendingRoleId] = useState<string | null>(null);
  const [pendingPersonal, setPendingPersonal] = useState<PersonalAction | null>(null);
  const ownUserId = useAuthStore((state) => state.user?.id ?? null);
  const blocked = useFriendsStore((state) =>
    state.blockedUsers.some((entry) => entry.userId === userId),
  );

  const entries = member
    ? memberMenuEntries({
        serverId,
        member,
        hierarchy,
        t,
        pendingRoleId,
        toggleRole: (roleId) => {
          setPendingRoleId(roleId);
          void toggleMemberRole(serverId, member, roleId).finally(() => {
            setPendingRoleId(null);
          });
        },
        ownUserId,
        blocked,
        pendingPersonal,
        runPersonal: (action) => {
          setPendingPersonal(action);
          void runPersonalAction(action, member).then((done) => {
            setPendingPersonal(null);
            if (done) onClose();
          });
        },
      })
    : [];

  return (
    <ContextMenu
      position={entries.length > 0 ? position : null}
      onClose={onClose}
      entries={entries}
      label={member ? (member.nickname ?? member.displayName) : ''}
    />
  );
}
