import { invokeHost, isDesktopFlag } from './bridge';
import { expectBoolean } from './payloads';

export const AUTOSTART_DESKTOP_ONLY = 'Autostart is only available in the desktop runtime.';

/** Whether the operating system starts the application at login; always false in a browser. */
export async function isAutostartEnabled(): Promise<boolean> {
  if (!isDesktopFlag()) return false;
  return expectBoolean(await invokeHost('autostart.isEnabled'), 'autostart.isEnabled');
}

export async function setAutostartEnabled(enabled: boolean): Promise<void> {
  if (!isDesktopFlag()) throw new Error(AUTOSTART_DESKTOP_ONLY);
  await invokeHost(enabled ? 'autostart.enable' : 'autostart.disable');
}
