import { Hash, Volume2 } from 'lucide-react';
import { useState } from 'react';
import { ChannelContextMenu } from '../../admin/channels/ChannelContextMenu';
import type { ChannelMenuRequest } from '../../admin/channels/ChannelContextMenu';
import { offersChannelMenu } from '../../admin/channels/channelMenuEntries';
import type { ChannelMenuTarget } from '../../admin/channels/channelMenuEntries';
import { MemberContextMenu } from '../../admin/members/MemberContextMenu';
import { useMemberDrag } from '../../voice/sidebar/useMemberDrag';
import { VoiceChannelBadges } from '../../voice/sidebar/VoiceChannelBadges';
import { VoiceDropPreview } from '../../voice/sidebar/VoiceDropPreview';
import { VoiceParticipantRows } from '../../voice/sidebar/VoiceParticipantRows';
import { useTranslation } from '../i18n';
import type { Channel, ChannelCategory, Server } from '../records';
import { useAuthStore } from '../stores/authStore';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { describeError } from '../session/describeError';
import { Counter, ListRow, menuTrigger, Skeleton } from '../ui';
import type { MenuPoint, MenuTriggerHandlers } from '../ui';
import { groupChannels } from './channelGroups';
import { selectChannel } from './navigation';
import './ChannelSidebar.css';

const NO_CATEGORIES: readonly ChannelCategory[] = [];

function openChannel(channel: Channel): void {
  selectChannel(channel).catch((error: unknown) => {
    console.warn('[voice] joining the voice channel failed', error);
    useToastStore.getState().error(describeError(error, 'voice.service.channelJoinFailed'));
  });
}

interface ChannelRowProps {
  channel: Channel;
  active: boolean;
  /** Absent when the user may not open the channel's menu. */
  menu?: MenuTriggerHandlers;
}

function ChannelRow({ channel, active, menu }: ChannelRowProps) {
  const unread = useChannelReadStateStore((state) => state.counts[channel.id] ?? 0);
  const voice = channel.type === 'voice';
  return (
    <ListRow
      data-testid="channel-row"
      data-channel-type={channel.type}
      label={channel.name}
      selected={active}
      leading={voice ? <Volume2 /> : <Hash />}
      trailing={
        voice ? (
          <VoiceChannelBadges channelId={channel.id} selected={active} />
        ) : unread > 0 && !active ? (
          <Counter count={unread} tone="tide" />
        ) : undefined
      }
      onClick={() => {
        openChannel(channel);
      }}
      {...menu}
    />
  );
}

function CategoryHeader({
  category,
  menu,
}: {
  category: ChannelCategory;
  menu?: MenuTriggerHandlers;
}) {
  return (
    <h3
      className="channel-sidebar__category"
      title={category.name}
      data-testid="category-header"
      // Focusable only when it has a menu to open from the keyboard.
      tabIndex={menu ? 0 : undefined}
      {...menu}
    >
      {category.name}
    </h3>
  );
}

/** The active server's channels by category; a press opens one, a secondary click its menu. */
export function ChannelSidebar({ server }: { server: Server }) {
  const { t } = useTranslation();
  const channels = useServerStore((state) => state.channels[server.id]);
  const categories = useServerStore((state) => state.categories[server.id] ?? NO_CATEGORIES);
  const activeChannelId = useServerStore((state) => state.activeChannelId);
  const userId = useAuthStore((state) => state.user?.id);
  const [menu, setMenu] = useState<ChannelMenuRequest | null>(null);
  const [memberMenu, setMemberMenu] = useState<{ userId: string; point: MenuPoint } | null>(null);
  const memberDrag = useMemberDrag(server.id);
  const openMemberMenu = (userId: string, point: MenuPoint) => {
    setMemberMenu({ userId, point });
  };
  const menuFor = (target: ChannelMenuTarget): MenuTriggerHandlers | undefined =>
    offersChannelMenu(server, userId)
      ? menuTrigger((position) => {
          setMenu({ target, position });
        })
      : undefined;

  return (
    <nav className="channel-sidebar" aria-label={server.name}>
      <header className="channel-sidebar__header">
        <h2 className="channel-sidebar__server" title={server.name} data-testid="sidebar-server">
          {server.name}
        </h2>
        <p className="channel-sidebar__kicker">{t('channelSidebar.toolbar.channels')}</p>
      </header>
      <div className="channel-sidebar__list">
        {channels === undefined ? (
          <div className="channel-sidebar__loading" aria-busy="true">
            <Skeleton width="70%" />
            <Skeleton width="55%" />
            <Skeleton width="62%" />
          </div>
        ) : (
          groupChannels(categories, channels).map(({ category, channels: inGroup }) => (
            <section key={category?.id ?? 'loose'} className="channel-sidebar__group">
              {category ? (
                <CategoryHeader
                  category={category}
                  menu={menuFor({ kind: 'category', id: category.id, name: category.name })}
                />
              ) : null}
              {inGroup.map((channel) => {
                const row = (
                  <ChannelRow
                    key={channel.id}
                    channel={channel}
                    active={channel.id === activeChannelId}
                    menu={menuFor({ kind: 'channel', id: channel.id, name: channel.name })}
                  />
                );
                if (channel.type !== 'voice') return row;
                return (
                  <div
                    key={channel.id}
                    className="voice-channel"
                    data-voice-channel-id={channel.id}
                    data-drop-target={memberDrag.drag?.targetChannelId === channel.id || undefined}
                  >
                    {row}
                    <VoiceParticipantRows
                      serverId={server.id}
                      channelId={channel.id}
                      drag={memberDrag}
                      onMenu={openMemberMenu}
                    />
                  </div>
                );
              })}
            </section>
          ))
        )}
      </div>
      <ChannelContextMenu
        server={server}
        request={menu}
        onClose={() => {
          setMenu(null);
        }}
      />
      <MemberContextMenu
        serverId={server.id}
        userId={memberMenu?.userId ?? null}
        position={memberMenu?.point ?? null}
        onClose={() => {
          setMemberMenu(null);
        }}
      />
      <VoiceDropPreview drag={memberDrag.drag} />
    </nav>
  );
}
