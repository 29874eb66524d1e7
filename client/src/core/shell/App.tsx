import { useCallback } from 'react';
import { SignInScreen } from '../auth/SignInScreen';
import { useLog } from '../diagnostics/useLog';
import { hasHostBridge } from '../host';
import { useAuthStore } from '../stores/authStore';
import { SignedInFrame } from './SignedInFrame';
import { TitleBar } from './TitleBar';
import { ToastStack } from './ToastStack';
import { useHostWindowState } from './useHostWindowState';
import type { HostWindowEvent } from './useHostWindowState';
import { useRestoredSession } from './useRestoredSession';
import './App.css';

export function App() {
  const withTitleBar = hasHostBridge();
  const { entries: windowEvents, append } = useLog();
  const onWindowEvent = useCallback((event: HostWindowEvent) => append(event), [append]);
  const windowState = useHostWindowState(onWindowEvent);
  const restored = useRestoredSession();
  const user = useAuthStore((state) => (state.isAuthenticated ? state.user : null));
  const logout = useAuthStore((state) => state.logout);

  const view = user ? (
    <SignedInFrame
      user={user}
      onSignOut={() => void logout()}
      windowState={windowState}
      windowEvents={windowEvents}
    />
  ) : (
    <SignInScreen />
  );

  return (
    <div className="app" data-mode={withTitleBar ? 'desktop' : 'browser'}>
      {withTitleBar ? (
        <TitleBar title="Parlune" maximized={windowState.maximized === true} />
      ) : null}
      <div className="app__content">{restored ? view : null}</div>
      <ToastStack />
    </div>
  );
}
