import type { CSSProperties } from 'react';
import { formatDate, useTranslation } from '../../core/i18n';
import type { Presence, ProfileSummary, Role, ServerMember } from '../../core/records';
import { Avatar, Badge, Skeleton } from '../../core/ui';
import type { BadgeTone } from '../../core/ui';
import { memberLabel } from '../composer/draftEditor';
import { BotTag } from './BotTag';
import { bannerColor } from './profileLook';
import { serverNickname } from './profileName';
import { timeSinceNow } from './timeSince';

const PRESENCE_TONE: Readonly<Record<Presence, BadgeTone>> = {
  online: 'ok',
  idle: 'warn',
  dnd: 'danger',
  offline: 'muted',
};

interface ProfileHeaderProps {
  userId: string;
  /** The name the dialog goes by (or its loading text). */
  title: string;
  summary: ProfileSummary | null;
  member: ServerMember | undefined;
  roles: readonly Role[];
  presence: Presence | undefined;
}

function ProfileBadges({
  summary,
  member,
  presence,
}: Pick<ProfileHeaderProps, 'member'> & { summary: ProfileSummary; presence: Presence }) {
  const { t, language } = useTranslation();
  const friendship = summary.isFriend
    ? summary.friendsSince
      ? t('profile.badge.friendSince', { value: formatDate(summary.friendsSince) })
      : t('profile.badge.friend')
    : summary.isCurrentUser
      ? null
      : t('profile.badge.notFriend');
  return (
    <div className="profile-header__badges" data-testid="profile-badges">
      <Badge tone={PRESENCE_TONE[presence]}>{t(`presence.${presence}`)}</Badge>
      {friendship ? <Badge tone={summary.isFriend ? 'tide' : 'muted'}>{friendship}</Badge> : null}
      {member ? (
        <Badge>
          {t('profile.badge.inServer', { value: timeSinceNow(member.joinedAt, language) })}
        </Badge>
      ) : null}
    </div>
  );
}

/** Banner, picture, names and badges; placeholders in their shape while the summary loads. */
export function ProfileHeader({
  userId,
  title,
  summary,
  member,
  roles,
  presence,
}: ProfileHeaderProps) {
  const { t, compare } = useTranslation();
  const nickname = summary ? serverNickname(member, summary.displayName, compare) : null;
  const bannerStyle = { '--banner-color': bannerColor(member, roles) } as CSSProperties;
  const initialName = (member ? memberLabel(member) : null) ?? summary?.username ?? '';
  return (
    <header className="profile-header" style={bannerStyle}>
      <div className="profile-header__banner" aria-hidden="true" />
      <div className="profile-header__avatar">
        <Avatar
          id={userId}
          name={initialName}
          imageUrl={summary?.avatarUrl ?? member?.avatarUrl}
          size="xl"
          presence={presence}
          maxInitials={1}
        />
      </div>
      <div className="profile-header__names">
        <p className="profile-header__title" title={title} data-testid="profile-title">
          <span className="profile-header__name">{title}</span>
          {summary?.isBot ? <BotTag /> : null}
        </p>
        {summary ? (
          <p className="profile-header__handle">@{summary.username}</p>
        ) : (
          <Skeleton width={120} />
        )}
        {nickname ? (
          <span className="profile-header__nickname" data-testid="profile-nickname">
            {t('profile.modal.nicknameInServer', { value: nickname })}
          </span>
        ) : null}
      </div>
      {summary && presence ? (
        <ProfileBadges summary={summary} member={member} presence={presence} />
      ) : (
        <p className="profile-header__loading">{t('profile.modal.loadingBadges')}</p>
      )}
    </header>
  );
}
