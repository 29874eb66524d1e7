import { useTranslation } from '../../core/i18n';
import { Button } from '../../core/ui';

/** Shown in place of the rules when they could not be read: saving over unknown rules would
 * replace them, so the editor waits for a successful retry. */
export function RulesLoadFailure({ onRetry }: { onRetry: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="override-load-failure" role="alert">
      <p>{t('serverSettings.permissionsLoadFailed')}</p>
      <Button size="sm" onClick={onRetry}>
        {t('common.retry')}
      </Button>
    </div>
  );
}
