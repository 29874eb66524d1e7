import { useEffect, useState } from 'react';
import { isAutostartEnabled, isDesktopFlag, setAutostartEnabled } from '../host';
import { useTranslation } from '../i18n';
import { describeError } from '../session/describeError';
import { useToastStore } from '../stores/toastStore';

export interface AutostartControl {
  available: boolean;
  /** Null until the desktop has answered. */
  enabled: boolean | null;
  busy: boolean;
  toggle: (enabled: boolean) => void;
}

/** Launch at login: asked once on opening, changed one request at a time. */
export function useAutostart(): AutostartControl {
  const { t } = useTranslation();
  const available = isDesktopFlag();
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (!available) return;
    let current = true;
    isAutostartEnabled()
      .then((answer) => {
        if (current) setEnabled(answer);
      })
      .catch((error: unknown) => {
        console.warn('[app] the autostart state could not be read', error);
        if (current) useToastStore.getState().error(t('settings.toast.autostartFailed'));
      });
    return () => {
      current = false;
    };
  }, [available, t]);

  const toggle = (next: boolean) => {
    if (!available || busy || enabled === null) return;
    setBusy(true);
    setAutostartEnabled(next)
      .then(() => {
        setEnabled(next);
        useToastStore
          .getState()
          .success(
            t(next ? 'settings.toast.autostartEnabled' : 'settings.toast.autostartDisabled'),
          );
      })
      .catch((error: unknown) => {
        useToastStore.getState().error(describeError(error, 'settings.toast.autostartFailed'));
      })
      .finally(() => setBusy(false));
  };

  return { available, enabled, busy, toggle };
}
