import { useCallback } from 'react';
import { DiagnosticsPage } from '../diagnostics/DiagnosticsPage';
import { useLog } from '../diagnostics/useLog';
import { hasHostBridge } from '../host';
import { TitleBar } from './TitleBar';
import { useHostWindowState } from './useHostWindowState';
import type { HostWindowEvent } from './useHostWindowState';
import './App.css';

export function App() {
  const withTitleBar = hasHostBridge();
  const { entries: windowEvents, append } = useLog();
  const onWindowEvent = useCallback((event: HostWindowEvent) => append(event), [append]);
  const windowState = useHostWindowState(onWindowEvent);

  return (
    <div className="app" data-mode={withTitleBar ? 'desktop' : 'browser'}>
      {withTitleBar ? (
        <TitleBar title="Parlune" maximized={windowState.maximized === true} />
      ) : null}
      <div className="app__content">
        <DiagnosticsPage windowState={windowState} windowEvents={windowEvents} />
      </div>
    </div>
  );
}
