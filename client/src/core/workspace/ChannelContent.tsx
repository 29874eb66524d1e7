import { MonitorUp } from 'lucide-react';
import { ChannelPanel } from '../../messaging/timeline/ChannelPanel';
import { VoiceStage } from '../../voice/stage/VoiceStage';
import { useTranslation } from '../i18n';
import type { Channel, Server } from '../records';
import { useServerStore } from '../stores/serverStore';
import { useVoiceStore } from '../stores/voiceStore';
import { Button, EmptyState } from '../ui';
import { centreContent, serverFocusText } from './channelContentRule';
import './ChannelContent.css';

const NO_CHANNELS: readonly Channel[] = [];

/** The centre of the server workspace: the channel on screen, or what to do to get one. */
export function ChannelContent({ server }: { server: Server }) {
  const { t } = useTranslation();
  const channels = useServerStore((state) => state.channels[server.id] ?? NO_CHANNELS);
  const activeChannelId = useServerStore((state) => state.activeChannelId);
  const activeTextChannelId = useServerStore((state) => state.activeTextChannelId);
  const activeScreenShareUserId = useVoiceStore((state) => state.activeScreenShareUserId);
  const screenShares = useVoiceStore((state) => state.screenShares);
  const voiceChannelId = useVoiceStore((state) =>
    state.activeScope === 'channel' ? state.activeChannelId : null,
  );
  const content = centreContent({
    channels,
    activeChannelId,
    activeTextChannelId,
    activeScreenShareUserId,
    screenShares,
    voiceChannelId,
  });

  switch (content.kind) {
    case 'screenShare':
      return (
        <EmptyState
          className="workspace__placeholder"
          icon={<MonitorUp />}
          kicker={t('voice.screenShareView.liveKicker')}
          title={t('voice.screenShareView.remoteTitle', { name: content.share.displayName })}
          action={
            <Button onClick={() => useVoiceStore.getState().setActiveScreenShareUserId(null)}>
              {t('voice.screenShareView.returnChat')}
            </Button>
          }
        />
      );
    case 'voice':
      return (
        <VoiceStage
          server={server}
          channel={content.channel}
          defaultSubtitle={t('app.page.serverFocusDefault')}
        />
      );
    case 'text':
      return (
        <ChannelPanel
          channel={content.channel}
          server={server}
          focusText={serverFocusText(channels) ?? t('app.page.serverFocusDefault')}
        />
      );
    case 'waiting':
      return (
        <section className="channel-content channel-content--waiting">
          <EmptyState
            kicker={t('app.page.channelContent.readyKicker')}
            title={t('app.page.channelContent.waitingTitle')}
            body={t('app.page.channelContent.waitingBody')}
          />
          <div className="channel-content__focus">
            <p className="channel-content__kicker">{t('app.page.channelContent.focusKicker')}</p>
            <p className="channel-content__focus-text">
              {t('app.page.channelContent.noActiveChannel')}
            </p>
          </div>
        </section>
      );
  }
}
