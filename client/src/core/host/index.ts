// The client's only way to the desktop host. Each function has its browser-page behaviour built in.
export { hasHostBridge, HostUnavailableError, isDesktopFlag } from './bridge';
export type { ParluneBridge } from './bridge';
export * from './types';
export {
  checkForAppUpdate,
  installAppUpdate,
  onUpdaterProgress,
  UPDATER_DESKTOP_ONLY,
} from './updater';
export { onTrayAction, syncTrayMenuState } from './tray';
export {
  downloadAttachmentToPath,
  uploadPresignedPost,
  UPLOAD_CONNECTION_FAILED,
  UPLOAD_STORAGE_NOT_READY,
  UPLOAD_TOO_LARGE,
  uploadFailedText,
} from './transfer';
export type { DownloadResult, UploadProgressListener } from './transfer';
export { describeExternalLink, isOpenableUrl, LINK_SCHEME_REFUSED, openExternalUrl } from './links';
export type { PendingLink } from './links';
export { getCurrentDeepLinks, onDeepLinkUrls } from './deepLinks';
export { AUTOSTART_DESKTOP_ONLY, isAutostartEnabled, setAutostartEnabled } from './autostart';
export {
  GLOBAL_SHORTCUT_DESKTOP_ONLY,
  isGlobalShortcutRegistered,
  isGlobalShortcutSupported,
  registerGlobalShortcut,
  unregisterGlobalShortcut,
} from './globalShortcut';
export {
  closeWindow,
  isWindowFocused,
  isWindowMaximized,
  isWindowMinimized,
  isWindowVisible,
  minimizeWindow,
  onWindowFocusChanged,
  onWindowResized,
  requestWindowAttention,
  setWindowFocus,
  showWindow,
  startWindowDragging,
  toggleMaximizeWindow,
  unminimizeWindow,
} from './hostWindow';
export {
  ensureNotificationPermission,
  isNotificationPermissionGranted,
  notificationPermission,
  showSystemNotification,
} from './notifications';
export type { NotificationPermissionState } from './notifications';
export { ACCESS_TOKEN_KEY, REFRESH_TOKEN_KEY, tokenStorage } from './tokenStorage';
