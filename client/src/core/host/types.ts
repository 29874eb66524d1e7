// Names and records that cross the host bridge. Member order of the records follows the host's JSON.

/** The six host commands. */
export type HostCommand =
  | 'download_attachment_to_path'
  | 'upload_presigned_post'
  | 'open_external_url'
  | 'check_for_app_update'
  | 'install_app_update'
  | 'sync_tray_menu_state';

/** The host's events, including those of its platform services. */
export type HostEvent =
  | 'parlune://tray-action'
  | 'parlune://updater-progress'
  | 'deepLink.newUrls'
  | 'window.focusChanged'
  | 'window.resized';

/** Requests of the host's platform services: service name, a full stop, the operation. */
export type HostPlatformRequest =
  | 'deepLink.getCurrent'
  | 'notification.isPermissionGranted'
  | 'notification.requestPermission'
  | 'notification.notify'
  | 'autostart.isEnabled'
  | 'autostart.enable'
  | 'autostart.disable'
  | 'globalShortcut.register'
  | 'globalShortcut.unregister'
  | 'globalShortcut.isRegistered'
  | 'window.isFocused'
  | 'window.isVisible'
  | 'window.isMinimized'
  | 'window.isMaximized'
  | 'window.unminimize'
  | 'window.show'
  | 'window.setFocus'
  | 'window.minimize'
  | 'window.toggleMaximize'
  | 'window.close'
  | 'window.startDragging'
  | 'window.requestUserAttention'
  | 'credentials.load'
  | 'credentials.save'
  | 'credentials.clear';

export type HostRequest = HostCommand | HostPlatformRequest;

export type Presence = 'online' | 'idle' | 'dnd' | 'offline';

export const PRESENCES: readonly Presence[] = ['online', 'idle', 'dnd', 'offline'];

export interface AppUpdateInfo {
  version: string;
  currentVersion: string;
  notes: string | null;
  pubDate: string | null;
}

export type UpdaterProgressKind = 'started' | 'progress' | 'finished' | 'error';

export interface UpdaterProgressPayload {
  kind: UpdaterProgressKind;
  version: string;
  contentLength: number | null;
  chunkLength: number | null;
  downloadedBytes: number | null;
}

export type TrayActionKind = 'logout' | 'setPresence';

export interface TrayActionPayload {
  kind: TrayActionKind;
  presence: string | null;
}

/** One message of a global-shortcut callback channel. */
export interface GlobalShortcutEvent {
  shortcut: string;
  id: number;
  state: 'Pressed' | 'Released';
}

export interface WindowSize {
  width: number;
  height: number;
}

/** The stored session's token pair. */
export interface TokenPair {
  accessToken: string;
  refreshToken: string;
}

export type Unsubscribe = () => void;
