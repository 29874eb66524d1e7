import { useMemo, useRef } from 'react';
import type { CSSProperties } from 'react';
import { memberRoles } from '../../admin/permissions/roleOrder';
import { formatDateTime, useTranslation } from '../../core/i18n';
import type { ServerMember } from '../../core/records';
import { useProfileModalStore } from '../../core/stores/profileModalStore';
import { useProfilePopoutStore } from '../../core/stores/profilePopoutStore';
import type { ProfilePopout } from '../../core/stores/profilePopoutStore';
import { Avatar } from '../../core/ui';
import { Portal } from '../../core/ui/Portal';
import { memberLabel } from '../composer/draftEditor';
import { BotTag } from './BotTag';
import { NoteField, POPOUT_NOTE_TEXTS } from './NoteField';
import { PopoutRoles } from './PopoutRoles';
import { bannerColor, useShownPresence } from './profileLook';
import { useServerMember, useServerRoles } from './serverMembership';
import { timeSinceNow } from './timeSince';
import { useFocusHandback } from './useFocusHandback';
import { useNoteEditor } from './useNoteEditor';
import { usePopoutDismiss } from './usePopoutDismiss';
import { usePopoutPlacement } from './usePopoutPlacement';
import './MemberPopout.css';

/** The popout is still this one: a close that waited for a save must not close a newer one. */
function stillOpen(popout: ProfilePopout): boolean {
  return useProfilePopoutStore.getState().popout === popout;
}

interface MemberCardProps {
  popout: ProfilePopout;
  member: ServerMember;
}

function MemberCard({ popout, member }: MemberCardProps) {
  const { t, language } = useTranslation();
  const panelRef = useRef<HTMLDivElement>(null);
  const allRoles = useServerRoles(popout.serverId);
  const roles = useMemo(() => memberRoles(member, allRoles), [member, allRoles]);
  const presence = useShownPresence(member.userId, member.status);
  const { editor, state: note } = useNoteEditor(member.userId, 'members.popout.noteSaveFailed');
  const style = usePopoutPlacement(panelRef, popout.anchorRect);
  const label = memberLabel(member);

  const close = async () => {
    await editor.save();
    if (stillOpen(popout)) useProfilePopoutStore.getState().closePopout();
  };
  const openFullProfile = async () => {
    await editor.save();
    if (!stillOpen(popout)) return;
    useProfilePopoutStore.getState().closePopout();
    useProfileModalStore.getState().openProfile(member.userId, popout.serverId);
  };
  usePopoutDismiss(panelRef, () => void close());
  useFocusHandback(panelRef);

  const bannerStyle = { '--banner-color': bannerColor(member, allRoles) } as CSSProperties;
  return (
    <div
      ref={panelRef}
      role="dialog"
      aria-label={label}
      tabIndex={-1}
      className="member-popout"
      data-testid="member-popout"
      style={{ ...style, ...bannerStyle }}
    >
      <div className="member-popout__banner" aria-hidden="true" />
      <button
        type="button"
        className="member-popout__avatar"
        aria-label={t('members.popout.fullProfile')}
        title={t('members.popout.fullProfile')}
        onClick={() => void openFullProfile()}
      >
        <Avatar
          id={member.userId}
          name={label}
          imageUrl={member.avatarUrl}
          size="xl"
          presence={presence}
          maxInitials={1}
        />
      </button>
      <div className="member-popout__body">
        <header className="member-popout__names">
          <h2 className="member-popout__label" title={label}>
            {label}
            {member.isBot ? <BotTag /> : null}
          </h2>
          <p className="member-popout__handle">@{member.username}</p>
          <p className="member-popout__meta">
            <span data-presence={presence} className="member-popout__presence">
              {t(`presence.${presence}`)}
            </span>
            <span aria-hidden="true"> · </span>
            {/* Label and time apart: the time comes first in a Turkish sentence, last in English. */}
            <span>{t('members.popout.inServer')}</span>
            <span aria-hidden="true"> · </span>
            <time dateTime={member.joinedAt} title={formatDateTime(member.joinedAt, language)}>
              {timeSinceNow(member.joinedAt, language)}
            </time>
          </p>
        </header>
        <PopoutRoles roles={roles} />
        <NoteField editor={editor} state={note} texts={POPOUT_NOTE_TEXTS} />
      </div>
    </div>
  );
}

function popoutKey({ serverId, userId, source, anchorRect }: ProfilePopout): string {
  return [serverId, userId, source, anchorRect.top, anchorRect.left].join(':');
}

/** The member card opened from a name, a mention or a member row; only for a loaded member. */
export function MemberPopout() {
  const popout = useProfilePopoutStore((state) => state.popout);
  const member = useServerMember(popout?.serverId ?? null, popout?.userId ?? '');
  if (!popout || !member) return null;
  return (
    <Portal>
      <MemberCard key={popoutKey(popout)} popout={popout} member={member} />
    </Portal>
  );
}
