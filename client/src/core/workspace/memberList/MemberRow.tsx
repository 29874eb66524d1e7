import { memo } from 'react';
import type { CSSProperties } from 'react';
import { BotTag } from '../../../messaging/profiles/BotTag';
import { useTranslation } from '../../i18n';
import type { Presence } from '../../records';
import { Avatar, ListRow, menuTrigger } from '../../ui';
import type { MenuPoint } from '../../ui';

export interface MemberRowProps {
  userId: string;
  label: string;
  avatarUrl: string | null;
  presence: Presence;
  color: string | null;
  isBot: boolean;
  serverMuted: boolean;
  localMuted: boolean;
  onOpen: (userId: string, anchor: HTMLElement) => void;
  onMenu: (userId: string, point: MenuPoint) => void;
}

/** One person; only plain values come in, so a presence change redraws that row alone. */
export const MemberRow = memo(function MemberRow({
  userId,
  label,
  avatarUrl,
  presence,
  color,
  isBot,
  serverMuted,
  localMuted,
  onOpen,
  onMenu,
}: MemberRowProps) {
  const { t } = useTranslation();
  const status = serverMuted
    ? t('members.status.serverMuted')
    : localMuted
      ? t('members.status.localMuted')
      : t(`presence.${presence}`);
  const style = color ? ({ '--member-color': color } as CSSProperties) : undefined;
  return (
    <ListRow
      className="member-row"
      data-testid="member-row"
      data-user-id={userId}
      style={style}
      label={label}
      description={status}
      dimmed={presence === 'offline'}
      leading={
        <Avatar
          id={userId}
          name={label}
          imageUrl={avatarUrl}
          size="sm"
          presence={presence}
          maxInitials={1}
        />
      }
      trailing={isBot ? <BotTag /> : undefined}
      onClick={(event) => {
        onOpen(userId, event.currentTarget);
      }}
      {...menuTrigger((point) => {
        onMenu(userId, point);
      })}
    />
  );
});
