import { HeadphoneOff, MicOff, VolumeX } from 'lucide-react';
import type { ReactNode } from 'react';
import { canMoveMember } from '../../admin/permissions/roleHierarchy';
import { useHierarchyContext } from '../../admin/permissions/useHierarchyContext';
import { useTranslation } from '../../core/i18n';
import type { ServerMember, VoiceParticipant } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useProfileModalStore } from '../../core/stores/profileModalStore';
import { useServerStore } from '../../core/stores/serverStore';
import { useSettingsStore } from '../../core/stores/settingsStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { Avatar, menuTrigger } from '../../core/ui';
import type { MenuPoint } from '../../core/ui';
import { participantImage, participantLook, rowMarks } from '../participantState';
import type { RowMark } from '../participantState';
import type { MemberDragControls } from './useMemberDrag';
import { useVoiceChannelList } from './useVoiceChannelList';
import './VoiceSidebar.css';

const NO_MEMBERS: readonly ServerMember[] = [];
const NO_USERS: readonly string[] = [];

const MARK_ICONS: Readonly<Record<RowMark, ReactNode>> = {
  serverMuted: <MicOff />,
  micOff: <MicOff />,
  selfDeafened: <HeadphoneOff />,
};

function Mark({ kind, title }: { kind: RowMark | 'localMuted'; title: string }) {
  return (
    <span className="voice-row__mark" data-mark={kind} role="img" aria-label={title} title={title}>
      {kind === 'localMuted' ? <VolumeX /> : MARK_ICONS[kind]}
    </span>
  );
}

export interface VoiceParticipantRowsProps {
  serverId: string;
  channelId: string;
  drag: MemberDragControls;
  onMenu: (userId: string, point: MenuPoint) => void;
}

/** Who is in a voice channel, under its row; the connected channel also shows mutes and speech. */
export function VoiceParticipantRows({
  serverId,
  channelId,
  drag,
  onMenu,
}: VoiceParticipantRowsProps) {
  const { t } = useTranslation();
  const { entries, connected } = useVoiceChannelList(channelId);
  const members = useServerStore((state) => state.members[serverId] ?? NO_MEMBERS);
  const ownUser = useAuthStore((state) => state.user);
  const deafened = useVoiceStore((state) => state.isDeafened);
  const locallyMutedIds = useSettingsStore(
    (state) => state.localMutedUsersByServer[serverId] ?? NO_USERS,
  );
  const openProfile = useProfileModalStore((state) => state.openProfile);
  const hierarchy = useHierarchyContext(serverId);
  if (entries.length === 0) return null;

  const row = (entry: VoiceParticipant) => {
    const member = members.find((candidate) => candidate.userId === entry.userId);
    const own = entry.userId === ownUser?.id;
    const locallyMuted = !own && locallyMutedIds.includes(entry.userId);
    const speaking = connected && participantLook(entry, locallyMuted).speaking;
    const marks = rowMarks(entry, {
      connected,
      serverMuted: member?.isMuted ?? false,
      ownDeafened: own && deafened,
    });
    const movable = member !== undefined && !member.isBot && canMoveMember(hierarchy, member);
    const dragged = drag.drag?.userId === entry.userId;
    return (
      <li key={entry.userId}>
        <button
          type="button"
          className="voice-row"
          data-testid="voice-row"
          data-user-id={entry.userId}
          data-speaking={speaking || undefined}
          data-dragged={dragged || undefined}
          data-movable={movable || undefined}
          title={movable ? t('channelSidebar.voice.dragToMove') : undefined}
          onPointerDown={
            movable
              ? (event) => {
                  drag.press(event, {
                    userId: entry.userId,
                    name: entry.displayName,
                    fromChannelId: channelId,
                  });
                }
              : undefined
          }
          onClick={() => {
            if (!drag.consumeClick()) openProfile(entry.userId, serverId);
          }}
          {...menuTrigger((point) => {
            onMenu(entry.userId, point);
          })}
        >
          <Avatar
            id={entry.userId}
            name={entry.displayName}
            imageUrl={participantImage(entry, member, ownUser)}
            size="xs"
          />
          <span className="voice-row__name">{entry.displayName}</span>
          {member?.isBot ? <span className="voice-row__bot">{t('common.botBadge')}</span> : null}
          {marks.map((mark) => (
            <Mark key={mark} kind={mark} title={t(`channelSidebar.voice.${mark}`)} />
          ))}
          {connected && locallyMuted ? (
            <Mark kind="localMuted" title={t('channelSidebar.voice.localMutedTitle')} />
          ) : null}
        </button>
      </li>
    );
  };

  return <ul className="voice-rows">{entries.map(row)}</ul>;
}
