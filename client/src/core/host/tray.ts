import { invokeHost, isDesktopFlag, listenHost, noopUnsubscribe } from './bridge';
import { parseTrayAction } from './payloads';
import type { TrayActionPayload, Unsubscribe } from './types';

/**
 * Tells the tray whether a user is signed in and which presence to mark. Resolves with false when
 * skipped (browser), true when the host took it.
 */
export async function syncTrayMenuState(
  isAuthenticated: boolean,
  presencePreference: string,
): Promise<boolean> {
  if (!isDesktopFlag()) return false;
  await invokeHost('sync_tray_menu_state', { isAuthenticated, presencePreference });
  return true;
}

export async function onTrayAction(
  handler: (payload: TrayActionPayload) => void,
): Promise<Unsubscribe> {
  if (!isDesktopFlag()) return noopUnsubscribe;
  return listenHost('parlune://tray-action', (payload) => {
    const action = parseTrayAction(payload);
    if (action) handler(action);
  });
}
