import { useState } from 'react';
import { MemberContextMenu } from '../../admin/members/MemberContextMenu';
import { useTranslation } from '../i18n';
import type { Presence, ServerMember } from '../records';
import { useAuthStore } from '../stores/authStore';
import { useEffectiveOwnPresence } from '../stores/ownPresence';
import { useProfileModalStore } from '../stores/profileModalStore';
import { useServerStore } from '../stores/serverStore';
import { Avatar, Button, EmptyState, ListRow, menuTrigger } from '../ui';
import type { MenuPoint } from '../ui';
import { loadMoreMembers } from './memberDirectoryPaging';
import './MemberColumn.css';

const EMPTY: readonly ServerMember[] = [];

interface MemberGroupProps {
  title: string;
  members: readonly ServerMember[];
  presenceOf: (member: ServerMember) => Presence;
  serverId: string;
  onMenu: (userId: string, position: MenuPoint) => void;
}

function MemberGroup({ title, members, presenceOf, serverId, onMenu }: MemberGroupProps) {
  const openProfile = useProfileModalStore((state) => state.openProfile);
  if (members.length === 0) return null;
  return (
    <section className="member-column__group">
      <h3 className="member-column__heading">
        {title} — {members.length}
      </h3>
      {members.map((member) => {
        const presence = presenceOf(member);
        const name = member.nickname ?? member.displayName;
        return (
          <ListRow
            key={member.userId}
            data-testid="member-row"
            label={name}
            description={`@${member.username}`}
            dimmed={presence === 'offline'}
            leading={
              <Avatar
                id={member.userId}
                name={name}
                imageUrl={member.avatarUrl}
                size="sm"
                presence={presence}
              />
            }
            onClick={() => {
              openProfile(member.userId, serverId);
            }}
            {...menuTrigger((position) => {
              onMenu(member.userId, position);
            })}
          />
        );
      })}
    </section>
  );
}

/** The people of the active server from its member directory, online ones first. */
export function MemberColumn({ serverId }: { serverId: string }) {
  const { t } = useTranslation();
  const members = useServerStore((state) => state.memberDirectory[serverId] ?? EMPTY);
  const paging = useServerStore((state) => state.memberDirectoryState[serverId]);
  const ownId = useAuthStore((state) => state.user?.id);
  const ownPresence = useEffectiveOwnPresence();
  const [menu, setMenu] = useState<{ userId: string; position: MenuPoint } | null>(null);
  const openMenu = (userId: string, position: MenuPoint) => {
    setMenu({ userId, position });
  };
  const presenceOf = (member: ServerMember): Presence =>
    member.userId === ownId ? ownPresence : member.status;
  const online = members.filter((member) => presenceOf(member) !== 'offline');
  const offline = members.filter((member) => presenceOf(member) === 'offline');

  if (members.length === 0)
    return (
      <EmptyState
        className="workspace__placeholder"
        title={t('members.placeholder.title')}
        body={t('members.placeholder.body')}
      />
    );
  return (
    <div className="member-column">
      <MemberGroup
        title={t('members.group.online')}
        members={online}
        presenceOf={presenceOf}
        serverId={serverId}
        onMenu={openMenu}
      />
      <MemberGroup
        title={t('members.group.offline')}
        members={offline}
        presenceOf={presenceOf}
        serverId={serverId}
        onMenu={openMenu}
      />
      {paging?.nextCursor ? (
        <Button
          className="member-column__more"
          variant="ghost"
          size="sm"
          busy={paging.loading}
          onClick={() => void loadMoreMembers(serverId)}
        >
          {t('members.loadMore.fetch')}
        </Button>
      ) : null}
      <MemberContextMenu
        serverId={serverId}
        userId={menu?.userId ?? null}
        position={menu?.position ?? null}
        onClose={() => {
          setMenu(null);
        }}
      />
    </div>
  );
}
