import { useTranslation } from '../i18n';
import { Button, ProgressBar, StageCard } from '../ui';
import { updateGateBarPercent } from './updateGate';
import type { UpdateGateState } from './updateGate';
import { updateScreenMeta, updateScreenTitle } from './updateScreenText';
import './UpdateScreen.css';

export interface UpdateScreenProps {
  state: UpdateGateState;
  onRetry: () => void;
  onSkip: () => void;
}

/** Stands in front of both screens while the startup update check or a mandatory install runs. */
export function UpdateScreen({ state, onRetry, onSkip }: UpdateScreenProps) {
  const { t } = useTranslation();
  const title = updateScreenTitle(state);
  const meta = updateScreenMeta(state);
  const detail =
    'text' in state.detail ? state.detail.text : t(state.detail.key, state.detail.values);
  const percent = updateGateBarPercent(state.progress);
  const canSkip = state.phase === 'checking' || state.phase === 'error';
  return (
    <StageCard busy={state.phase !== 'error'} data-testid="update-screen" data-phase={state.phase}>
      <h1 className="stage-card__title">{t(title.key, title.values)}</h1>
      <p
        className="stage-card__body update-screen__detail"
        role="status"
        data-testid="update-detail"
      >
        {detail}
      </p>
      <ProgressBar
        label={t(title.key, title.values)}
        value={percent ?? undefined}
        tone={state.phase === 'error' ? 'danger' : 'tide'}
      />
      <p className="stage-card__note" data-testid="update-meta">
        {t(meta.key, meta.values)}
      </p>
      <div className="update-screen__actions">
        {canSkip ? (
          <Button variant="ghost" onClick={onSkip} data-testid="update-skip">
            {t('app.updater.skip')}
          </Button>
        ) : null}
        {state.phase === 'error' ? (
          <Button variant="primary" onClick={onRetry} data-testid="update-retry">
            {t('common.retry')}
          </Button>
        ) : null}
      </div>
    </StageCard>
  );
}
