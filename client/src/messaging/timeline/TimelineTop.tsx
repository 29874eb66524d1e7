import type { ReactNode } from 'react';
import { useTranslation } from '../../core/i18n';
import { Badge, Button } from '../../core/ui';

export interface TimelineTopProps {
  hasMore: boolean;
  loading: boolean;
  onLoadMore: () => void;
  /** Shown where the history begins, once no older messages exist. */
  start: ReactNode;
}

/** Above the first message: more history to load, or where the history begins. */
export function TimelineTop({ hasMore, loading, onLoadMore, start }: TimelineTopProps) {
  const { t } = useTranslation();
  if (!hasMore) return start;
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
}
