import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import type { ProfileSummary, Role } from '../../core/records';
import { Avatar, Tabs } from '../../core/ui';
import type { TabItem } from '../../core/ui';
import { DIALOG_NOTE_TEXTS, NoteField } from './NoteField';
import type { NoteEditor, NoteEditorState } from './noteEditor';
import { RoleChip } from './RoleChip';

type ProfileTab = 'info' | 'servers' | 'friends';

interface ProfileTabsProps {
  /** Names the tab list: whose profile it is. */
  label: string;
  summary: ProfileSummary | null;
  /** The member's roles in the server the dialog was opened from, most senior first. */
  roles: readonly Role[];
  note: { editor: NoteEditor; state: NoteEditorState };
}

function InfoPanel({ roles, note }: Pick<ProfileTabsProps, 'roles' | 'note'>) {
  const { t } = useTranslation();
  return (
    <div className="profile-tabs__panel">
      {roles.length > 0 ? (
        <section className="profile-tabs__section">
          <h3 className="profile-tabs__heading">{t('profile.section.serverRoles')}</h3>
          <ul className="role-chips">
            {roles.map((role) => (
              <RoleChip key={role.id} role={role} />
            ))}
          </ul>
        </section>
      ) : null}
      <NoteField editor={note.editor} state={note.state} texts={DIALOG_NOTE_TEXTS} />
    </div>
  );
}

function ServersPanel({ summary }: { summary: ProfileSummary | null }) {
  const { t } = useTranslation();
  if (!summary) return <p className="profile-tabs__empty">{t('profile.section.serversLoading')}</p>;
  if (summary.mutualServers.length === 0)
    return (
      <p className="profile-tabs__empty">
        {t(
          summary.isCurrentUser
            ? 'profile.section.serversEmptySelf'
            : 'profile.section.serversEmptyOther',
        )}
      </p>
    );
  return (
    <ul className="profile-tabs__list">
      {summary.mutualServers.map((server) => (
        <li key={server.serverId} className="profile-tabs__row">
          <Avatar
            id={server.serverId}
            name={server.name}
            imageUrl={server.iconUrl}
            size="sm"
            shape="rounded"
            maxInitials={1}
          />
          <span className="profile-tabs__text">
            <span className="profile-tabs__name" title={server.name}>
              {server.name}
            </span>
            <span className="profile-tabs__detail">
              {t('common.membersCount', { count: server.memberCount })}
            </span>
          </span>
        </li>
      ))}
    </ul>
  );
}

function FriendsPanel({ summary }: { summary: ProfileSummary | null }) {
  const { t } = useTranslation();
  if (!summary) return <p className="profile-tabs__empty">{t('profile.section.friendsLoading')}</p>;
  if (summary.mutualFriends.length === 0)
    return (
      <p className="profile-tabs__empty">
        {t(
          summary.isCurrentUser
            ? 'profile.section.friendsEmptySelf'
            : 'profile.section.friendsEmptyOther',
        )}
      </p>
    );
  return (
    <ul className="profile-tabs__list">
      {summary.mutualFriends.map((friend) => (
        <li key={friend.userId} className="profile-tabs__row">
          <Avatar
            id={friend.userId}
            name={friend.displayName || friend.username}
            imageUrl={friend.avatarUrl}
            size="sm"
            maxInitials={1}
          />
          <span className="profile-tabs__text">
            <span className="profile-tabs__name" title={friend.displayName}>
              {friend.displayName || friend.username}
            </span>
            <span className="profile-tabs__detail">@{friend.username}</span>
          </span>
        </li>
      ))}
    </ul>
  );
}

/** Info with roles and the note; the servers and friends the two people share (or one's own). */
export function ProfileTabs({ label, summary, roles, note }: ProfileTabsProps) {
  const { t } = useTranslation();
  const [tab, setTab] = useState<ProfileTab>('info');
  const self = summary?.isCurrentUser ?? false;
  const items: TabItem<ProfileTab>[] = [
    { value: 'info', label: t('profile.tab.info') },
    { value: 'servers', label: t(self ? 'profile.tab.servers' : 'profile.tab.mutualServers') },
    { value: 'friends', label: t(self ? 'profile.tab.friends' : 'profile.tab.mutualFriends') },
  ];
  return (
    <Tabs label={label} items={items} value={tab} onValueChange={setTab} className="profile-tabs">
      {tab === 'info' ? <InfoPanel roles={roles} note={note} /> : null}
      {tab === 'servers' ? <ServersPanel summary={summary} /> : null}
      {tab === 'friends' ? <FriendsPanel summary={summary} /> : null}
    </Tabs>
  );
}
