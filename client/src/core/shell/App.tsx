import { useCallback, useEffect } from 'react';
import { Settings } from 'lucide-react';
import { DiagnosticsPage } from '../diagnostics/DiagnosticsPage';
import { useLog } from '../diagnostics/useLog';
import { hasHostBridge } from '../host';
import { ExternalLinkDialog } from '../overlays/ExternalLinkDialog';
import { QuickSwitcher } from '../overlays/QuickSwitcher';
import { ToastStack } from '../overlays/ToastStack';
import { loadWorkspaceData } from '../realtime';
import { SettingsDialog } from '../settings/SettingsDialog';
import { useSettingsDialogStore } from '../settings/settingsDialogStore';
import { useAuthStore } from '../stores/authStore';
import { loadServerBundle } from '../stores/serverBundleLoad';
import { useServerStore } from '../stores/serverStore';
import { IconButton } from '../ui/IconButton';
import { TitleBar } from './TitleBar';
import { useHostWindowState } from './useHostWindowState';
import type { HostWindowEvent } from './useHostWindowState';
import './App.css';

// Until the workspace page lands: the first load and the first server, so the overlays have data.
async function loadFirstServer(): Promise<void> {
  const { servers } = await loadWorkspaceData();
  const first = servers[0];
  if (!first) return;
  useServerStore.getState().setActiveServer(first.id);
  await loadServerBundle(first.id);
}

export function App() {
  const withTitleBar = hasHostBridge();
  const { entries: windowEvents, append } = useLog();
  const onWindowEvent = useCallback((event: HostWindowEvent) => append(event), [append]);
  const windowState = useHostWindowState(onWindowEvent);
  const signedIn = useAuthStore((state) => state.isAuthenticated);
  const openSettings = useSettingsDialogStore((state) => state.openSettings);

  useEffect(() => {
    void useAuthStore.getState().initFromStorage();
  }, []);
  useEffect(() => {
    if (!signedIn) return;
    loadFirstServer().catch((error: unknown) => {
      console.warn('[app] the first workspace load failed', error);
    });
  }, [signedIn]);

  return (
    <div className="app" data-mode={withTitleBar ? 'desktop' : 'browser'}>
      {withTitleBar ? (
        <TitleBar title="Parlune" maximized={windowState.maximized === true} />
      ) : null}
      <div className="app__content">
        {signedIn ? (
          <IconButton label="Ayarlar" icon={<Settings />} onClick={() => openSettings('audio')} />
        ) : null}
        <DiagnosticsPage windowState={windowState} windowEvents={windowEvents} />
      </div>
      <SettingsDialog />
      <ExternalLinkDialog />
      <QuickSwitcher />
      <ToastStack />
    </div>
  );
}
