import { Hash, Volume2 } from 'lucide-react';
import { useTranslation } from '../i18n';
import type { Channel, ChannelCategory, Server } from '../records';
import { useChannelReadStateStore } from '../stores/channelReadStateStore';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { describeError } from '../session/describeError';
import { Counter, ListRow, Skeleton } from '../ui';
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

function ChannelRow({ channel, active }: { channel: Channel; active: boolean }) {
  const unread = useChannelReadStateStore((state) => state.counts[channel.id] ?? 0);
  return (
    <ListRow
      data-testid="channel-row"
      data-channel-type={channel.type}
      label={channel.name}
      selected={active}
      leading={channel.type === 'voice' ? <Volume2 /> : <Hash />}
      trailing={unread > 0 && !active ? <Counter count={unread} tone="tide" /> : undefined}
      onClick={() => {
        openChannel(channel);
      }}
    />
  );
}

/** The active server's channels by category; a press opens one. */
export function ChannelSidebar({ server }: { server: Server }) {
  const { t } = useTranslation();
  const channels = useServerStore((state) => state.channels[server.id]);
  const categories = useServerStore((state) => state.categories[server.id] ?? NO_CATEGORIES);
  const activeChannelId = useServerStore((state) => state.activeChannelId);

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
                <h3 className="channel-sidebar__category" title={category.name}>
                  {category.name}
                </h3>
              ) : null}
              {inGroup.map((channel) => (
                <ChannelRow
                  key={channel.id}
                  channel={channel}
                  active={channel.id === activeChannelId}
                />
              ))}
            </section>
          ))
        )}
      </div>
    </nav>
  );
}
