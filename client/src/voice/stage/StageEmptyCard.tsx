import { useTranslation } from '../../core/i18n';

/** The participants area when nobody is listed. */
export function StageEmptyCard({ body }: { body: string }) {
  const { t } = useTranslation();
  return (
    <div className="voice-stage__empty" data-testid="voice-stage-empty">
      <p className="kicker">{t('voice.view.emptyKicker')}</p>
      <p className="voice-stage__section-text">{body}</p>
    </div>
  );
}
