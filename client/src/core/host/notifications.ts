// System notifications go through the page's standard Notification interface, which the desktop host
// replaces before any page script runs. A browser page does not show them.
import { hasHostBridge, invokeHost } from './bridge';

export type NotificationPermissionState = 'granted' | 'denied' | 'default' | 'unsupported';

function notificationApi(): typeof Notification | null {
  return typeof Notification === 'undefined' ? null : Notification;
}

/** The page's notification permission ("unsupported" in a browser page). */
export function notificationPermission(): NotificationPermissionState {
  const api = notificationApi();
  if (!hasHostBridge() || !api) return 'unsupported';
  return api.permission;
}

/** Asks the host's notification service directly: true, false, or null while undecided. */
export async function isNotificationPermissionGranted(): Promise<boolean | null> {
  if (!hasHostBridge()) return false;
  const answer = await invokeHost('notification.isPermissionGranted');
  return typeof answer === 'boolean' ? answer : null;
}

/** True when notifications may be shown, asking the user when it is still undecided. */
export async function ensureNotificationPermission(): Promise<boolean> {
  const api = notificationApi();
  if (!hasHostBridge() || !api) return false;
  if (api.permission === 'granted') return true;
  if ((await isNotificationPermissionGranted()) === true) return true;
  return (await api.requestPermission()) === 'granted';
}

/**
 * Shows one system notification. Resolves with true when it was handed to the system, false when
 * notifications are unavailable or not permitted.
 */
export async function showSystemNotification(
  title: string,
  body: string,
  options: Omit<NotificationOptions, 'body'> = {},
): Promise<boolean> {
  const api = notificationApi();
  if (!api || !(await ensureNotificationPermission())) return false;
  new api(title, { ...options, body });
  return true;
}
