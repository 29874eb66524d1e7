import { useCallback } from 'react';
import { ServerSettingsWindow } from '../../admin/serverSettings/ServerSettingsWindow';
import { SignInScreen } from '../auth/SignInScreen';
import { DiagnosticsPage } from '../diagnostics/DiagnosticsPage';
import { useLog } from '../diagnostics/useLog';
import { hasHostBridge } from '../host';
import { LinkConfirmationDialog } from '../linkConfirmation/LinkConfirmationDialog';
import { ExternalLinkDialog } from '../overlays/ExternalLinkDialog';
import { QuickSwitcher } from '../overlays/QuickSwitcher';
import { ToastStack } from '../overlays/ToastStack';
import { SettingsDialog } from '../settings/SettingsDialog';
import { UpdateScreen } from '../startup/UpdateScreen';
import { useLinkBootstrap } from '../startup/useLinkBootstrap';
import { useStartupUpdateGate } from '../startup/useStartupUpdateGate';
import { useTrayBridge } from '../startup/useTrayBridge';
import { useAuthStore } from '../stores/authStore';
import { WorkspacePage } from '../workspace/WorkspacePage';
import { ConnectionBanner } from './ConnectionBanner';
import { TitleBar } from './TitleBar';
import { useHostWindowState } from './useHostWindowState';
import type { HostWindowEvent } from './useHostWindowState';
import { useRestoredSession } from './useRestoredSession';
import './App.css';

// The bridge check page stays reachable for support: `?diagnostics` shows it in place of the workspace.
function wantsDiagnostics(): boolean {
  return new URLSearchParams(window.location.search).has('diagnostics');
}

export function App() {
  const desktop = hasHostBridge();
  const { entries: windowEvents, append } = useLog();
  const onWindowEvent = useCallback((event: HostWindowEvent) => append(event), [append]);
  const windowState = useHostWindowState(onWindowEvent);
  const restored = useRestoredSession();
  const signedIn = useAuthStore((state) => state.isAuthenticated);
  useTrayBridge();
  const updateGate = useStartupUpdateGate();
  useLinkBootstrap(restored);

  let stage = null;
  if (updateGate.state.phase !== 'idle') {
    stage = (
      <UpdateScreen state={updateGate.state} onRetry={updateGate.retry} onSkip={updateGate.skip} />
    );
  } else if (restored && !signedIn) stage = <SignInScreen />;
  else if (restored && wantsDiagnostics()) {
    stage = <DiagnosticsPage windowState={windowState} windowEvents={windowEvents} />;
  } else if (restored) stage = <WorkspacePage />;

  return (
    <div className="app" data-mode={desktop ? 'desktop' : 'browser'}>
      <TitleBar withControls={desktop} maximized={windowState.maximized === true} />
      {signedIn ? <ConnectionBanner /> : null}
      <main className="app__content" data-stage={signedIn ? 'app' : 'sign-in'}>
        {stage}
      </main>
      {signedIn ? <SettingsDialog /> : null}
      {signedIn ? <ServerSettingsWindow /> : null}
      <ExternalLinkDialog />
      <LinkConfirmationDialog />
      <QuickSwitcher />
      <ToastStack />
    </div>
  );
}
