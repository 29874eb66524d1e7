import { useTranslation } from '../i18n';
import { Skeleton, Spinner, StageCard } from '../ui';
import './LoadingCard.css';

/** Shown while the first workspace load runs. */
export function LoadingCard() {
  const { t } = useTranslation();
  return (
    <StageCard className="loading-card" busy width={420} data-testid="workspace-loading">
      <p className="kicker">{t('app.page.loading.kicker')}</p>
      <h1 className="stage-card__title">{t('app.page.loading.title')}</h1>
      <p className="stage-card__body">{t('app.page.loading.body')}</p>
      <div className="loading-card__lines" aria-hidden="true">
        <Skeleton width="100%" />
        <Skeleton width="72%" />
      </div>
      <p className="stage-card__note loading-card__status" role="status">
        <Spinner size="sm" />
        {t('app.page.loading.status')}
      </p>
    </StageCard>
  );
}
