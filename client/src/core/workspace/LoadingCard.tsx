import { useTranslation } from '../i18n';
import { ParluneGlyph } from '../shell/ParluneGlyph';
import { Skeleton, Spinner } from '../ui';
import './LoadingCard.css';

/** Shown while the first workspace load runs. */
export function LoadingCard() {
  const { t } = useTranslation();
  return (
    <div className="loading-card" data-testid="workspace-loading">
      <section className="loading-card__card" aria-busy="true">
        <ParluneGlyph className="loading-card__mark" />
        <p className="loading-card__kicker">{t('app.page.loading.kicker')}</p>
        <h1 className="loading-card__title">{t('app.page.loading.title')}</h1>
        <p className="loading-card__body">{t('app.page.loading.body')}</p>
        <div className="loading-card__lines" aria-hidden="true">
          <Skeleton width="100%" />
          <Skeleton width="72%" />
        </div>
        <p className="loading-card__status" role="status">
          <Spinner size="sm" />
          {t('app.page.loading.status')}
        </p>
      </section>
    </div>
  );
}
