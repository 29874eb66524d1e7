import { invokeHost, isDesktopFlag, listenHost, noopUnsubscribe } from './bridge';
import { parseAppUpdateInfo, parseUpdaterProgress } from './payloads';
import type { AppUpdateInfo, Unsubscribe, UpdaterProgressPayload } from './types';

export const UPDATER_DESKTOP_ONLY = 'Updater yalnızca masaüstü uygulamasında çalışır.';

/** The newer release, or null when the running one is the newest. */
export async function checkForAppUpdate(): Promise<AppUpdateInfo | null> {
  if (!isDesktopFlag()) throw new Error(UPDATER_DESKTOP_ONLY);
  return parseAppUpdateInfo(await invokeHost('check_for_app_update'));
}

/** Downloads and installs the newer release; on success the host restarts before answering. */
export async function installAppUpdate(): Promise<void> {
  if (!isDesktopFlag()) throw new Error(UPDATER_DESKTOP_ONLY);
  await invokeHost('install_app_update');
}

export async function onUpdaterProgress(
  handler: (payload: UpdaterProgressPayload) => void,
): Promise<Unsubscribe> {
  if (!isDesktopFlag()) return noopUnsubscribe;
  return listenHost('parlune://updater-progress', (payload) => {
    const progress = parseUpdaterProgress(payload);
    if (progress) handler(progress);
  });
}
