import { useState } from 'react';
import { checkForAppUpdate, installAppUpdate, isDesktopFlag } from '../host';
import type { AppUpdateInfo } from '../host';
import { useTranslation } from '../i18n';
import { describeError } from '../session/describeError';
import { useToastStore } from '../stores/toastStore';

export interface AppUpdatesControl {
  desktop: boolean;
  checking: boolean;
  installing: boolean;
  /** The newer release found by the last check. */
  update: AppUpdateInfo | null;
  check: () => void;
  install: () => void;
}

/** Checking and installing exclude each other while either runs. */
export function useAppUpdates(): AppUpdatesControl {
  const { t } = useTranslation();
  const desktop = isDesktopFlag();
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [update, setUpdate] = useState<AppUpdateInfo | null>(null);
  const toasts = useToastStore.getState();

  const check = () => {
    if (checking || installing) return;
    if (!desktop) {
      toasts.info(t('settings.toast.updaterUnavailable'));
      return;
    }
    setChecking(true);
    checkForAppUpdate()
      .then((found) => {
        if (!found) {
          toasts.success(t('settings.toast.updateAlreadyCurrent'));
          return;
        }
        setUpdate(found);
        toasts.info(t('settings.toast.updateReady', { version: found.version }));
      })
      .catch((error: unknown) => {
        toasts.error(describeError(error, 'settings.toast.updateCheckFailed'));
      })
      .finally(() => setChecking(false));
  };

  const install = () => {
    if (!update || checking || installing) return;
    setInstalling(true);
    toasts.info(t('settings.toast.updateInstallStarting', { version: update.version }));
    // On success the application restarts; only a failure comes back here.
    installAppUpdate()
      .catch((error: unknown) => {
        toasts.error(describeError(error, 'settings.toast.updateInstallFailed'));
      })
      .finally(() => setInstalling(false));
  };

  return { desktop, checking, installing, update, check, install };
}
