import type { TranslationKey, TranslationValues } from '../i18n';
import type { UpdateGateState } from './updateGate';
import { updateGateBarPercent } from './updateGate';

type Text = { key: TranslationKey; values?: TranslationValues };

export function updateScreenTitle(state: UpdateGateState): Text {
  if (state.phase === 'checking') return { key: 'app.updater.prepareTitle' };
  if (state.phase === 'error') return { key: 'app.updater.errorTitle' };
  return { key: 'app.updater.installingTitle', values: { version: state.version ?? '' } };
}

export function updateScreenMeta(state: UpdateGateState): Text {
  if (state.phase === 'checking') return { key: 'app.updater.metaChecking' };
  if (state.phase === 'error') return { key: 'app.updater.metaError' };
  const percent = updateGateBarPercent(state.progress);
  return percent === null
    ? { key: 'app.updater.metaPreparing' }
    : { key: 'app.updater.metaProgress', values: { value: percent } };
}
