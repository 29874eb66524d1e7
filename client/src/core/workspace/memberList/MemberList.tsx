import { useCallback, useMemo, useRef, useState } from 'react';
import { MemberContextMenu } from '../../../admin/members/MemberContextMenu';
import { useTranslation } from '../../i18n';
import type { Role, ServerMember } from '../../records';
import { readPresence } from '../../records';
import { useAuthStore } from '../../stores/authStore';
import { useEffectiveOwnPresence } from '../../stores/ownPresence';
import { useProfilePopoutStore } from '../../stores/profilePopoutStore';
import { useServerStore } from '../../stores/serverStore';
import { useSettingsStore } from '../../stores/settingsStore';
import { Button } from '../../ui';
import type { MenuPoint } from '../../ui';
import { firstRows, groupMembers } from './memberGroups';
import type { MemberGroup } from './memberGroups';
import { directoryComplete } from './memberListSteps';
import { MemberRow } from './MemberRow';
import { useMemberListSteps } from './useMemberListSteps';

const NO_ROLES: readonly Role[] = [];
const NO_USERS: readonly string[] = [];

function useGroupTitle(complete: boolean): (group: MemberGroup) => string {
  const { t, formatNumber } = useTranslation();
  return (group) => {
    const title =
      group.kind === 'role'
        ? (group.roleName ?? '')
        : t(group.kind === 'online' ? 'members.group.online' : 'members.group.offline');
    return complete ? `${title} — ${formatNumber(group.entries.length)}` : title;
  };
}

export interface MemberListProps {
  serverId: string;
  members: readonly ServerMember[];
}

/** The loaded directory in groups, drawn a step at a time; counts once the whole directory is in. */
export function MemberList({ serverId, members }: MemberListProps) {
  const { t, compare } = useTranslation();
  const scrollerRef = useRef<HTMLDivElement>(null);
  const roles = useServerStore((state) => state.roles[serverId] ?? NO_ROLES);
  const paging = useServerStore((state) => state.memberDirectoryState[serverId]);
  const locallyMuted = useSettingsStore(
    (state) => state.localMutedUsersByServer[serverId] ?? NO_USERS,
  );
  const ownId = useAuthStore((state) => state.user?.id);
  const ownPresence = useEffectiveOwnPresence();
  const [menu, setMenu] = useState<{ userId: string; point: MenuPoint } | null>(null);

  const groups = useMemo(
    () =>
      groupMembers(
        members,
        roles,
        (member) => (member.userId === ownId ? ownPresence : readPresence(member.status)),
        compare,
      ),
    [members, roles, ownId, ownPresence, compare],
  );
  const { shown, step, runStep } = useMemberListSteps(
    serverId,
    members.length,
    paging,
    scrollerRef,
  );
  const visible = useMemo(() => firstRows(groups, shown), [groups, shown]);
  const groupTitle = useGroupTitle(directoryComplete(paging));
  const mutedIds = useMemo(() => new Set(locallyMuted), [locallyMuted]);

  const openPopout = useCallback(
    (userId: string, anchor: HTMLElement) => {
      useProfilePopoutStore.getState().openPopout({
        serverId,
        userId,
        anchorRect: anchor.getBoundingClientRect(),
        source: 'member-list',
      });
    },
    [serverId],
  );
  const openMenu = useCallback((userId: string, point: MenuPoint) => {
    setMenu({ userId, point });
  }, []);

  const loading = paging?.loading ?? false;
  return (
    <div ref={scrollerRef} className="member-column" data-testid="member-list">
      {visible.map((group) => (
        <section key={group.id} className="member-column__group" aria-label={groupTitle(group)}>
          <h3 className="member-column__heading">{groupTitle(group)}</h3>
          {group.entries.map(({ member, label, presence, color }) => (
            <MemberRow
              key={member.userId}
              userId={member.userId}
              label={label}
              avatarUrl={member.avatarUrl}
              presence={presence}
              color={color}
              isBot={member.isBot}
              serverMuted={member.isMuted}
              localMuted={member.userId !== ownId && mutedIds.has(member.userId)}
              onOpen={openPopout}
              onMenu={openMenu}
            />
          ))}
        </section>
      ))}
      {step !== null || loading ? (
        <Button
          className="member-column__more"
          variant="ghost"
          size="sm"
          disabled={step === null}
          busy={step === null}
          onClick={runStep}
          data-testid="member-list-more"
        >
          {step === 'render'
            ? t('members.loadMore.render')
            : step === 'fetch'
              ? t('members.loadMore.fetch')
              : t('common.loading')}
        </Button>
      ) : null}
      <MemberContextMenu
        serverId={serverId}
        userId={menu?.userId ?? null}
        position={menu?.point ?? null}
        onClose={() => {
          setMenu(null);
        }}
      />
    </div>
  );
}
