import { useTranslation } from '../../core/i18n';

/** Where a channel's history begins. */
export function ChannelHistoryStart({ channelName }: { channelName: string | null }) {
  const { t } = useTranslation();
  return (
    <div className="timeline__start" data-testid="timeline-history-start">
      <span className="timeline__start-kicker">{t('chat.empty.kicker')}</span>
      {channelName ? <span className="timeline__start-name">#{channelName}</span> : null}
    </div>
  );
}
