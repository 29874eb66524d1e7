import { useTranslation } from '../../core/i18n';
import { Badge, Button } from '../../core/ui';

export interface TimelineTopProps {
  hasMore: boolean;
  loading: boolean;
  channelName: string | null;
  onLoadMore: () => void;
}

/** Above the first message: more history to load, or where the channel begins. */
export function TimelineTop({ hasMore, loading, channelName, onLoadMore }: TimelineTopProps) {
  const { t } = useTranslation();
  if (hasMore)
    return (
      <div className="timeline__top">
        {loading ? (
          <Badge>{t('common.loading')}</Badge>
        ) : (
          <Button size="sm" variant="ghost" onClick={onLoadMore} data-testid="timeline-load-more">
            {t('common.loadMore')}
          </Button>
        )}
      </div>
    );
  return (
    <div className="timeline__start" data-testid="timeline-history-start">
      <span className="timeline__start-kicker">{t('chat.empty.kicker')}</span>
      {channelName ? <span className="timeline__start-name">#{channelName}</span> : null}
    </div>
  );
}
