import { useTranslation } from '../../core/i18n';
import { useVoiceChannelList } from './useVoiceChannelList';
import './VoiceSidebar.css';

/** After a voice channel's name: how many are in it, and "connected" when the user is but looks elsewhere. */
export function VoiceChannelBadges({
  channelId,
  selected,
}: {
  channelId: string;
  selected: boolean;
}) {
  const { t } = useTranslation();
  const { entries, connected } = useVoiceChannelList(channelId);
  return (
    <span className="voice-channel-badges">
      {connected && !selected ? (
        <span className="voice-channel-badges__connected" data-testid="voice-connected-badge">
          {t('channelSidebar.voice.connected')}
        </span>
      ) : null}
      {entries.length > 0 ? (
        <span className="voice-channel-badges__count" data-testid="voice-channel-count">
          {entries.length}
        </span>
      ) : null}
    </span>
  );
}
