// The timeline benchmark page: signs in with the tokens the driver stored, joins the hub groups of the
// channel or conversation, then opens it and leaves its probes on `window.parluneBench`.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { pointAtService } from '../src/core/api';
import { startSignalR } from '../src/core/realtime';
import { useAuthStore } from '../src/core/stores/authStore';
import { BenchPage } from './BenchPage';
import { messageSourceOf } from './benchScopes';
import { readBenchTarget } from './benchTarget';
import { installProbes } from './probes';
import '../src/core/stores/settingsStore';
import '../src/core/stores/sessionBinding';
import '../src/core/realtime/sessionBinding';
import '../src/core/ui/tokens.css';
import '../src/core/ui/base.css';
import './bench.css';

async function open(container: HTMLElement): Promise<void> {
  const target = readBenchTarget(window.location.search);
  pointAtService(window.location.origin);
  await useAuthStore.getState().initFromStorage();
  if (!useAuthStore.getState().isAuthenticated)
    throw new Error('[bench] no stored session to sign in with');
  await startSignalR();
  const source = messageSourceOf(target.scope);
  await source.join();
  installProbes(container, source, performance.now());
  createRoot(container).render(
    <StrictMode>
      <BenchPage target={target} source={source} />
    </StrictMode>,
  );
}

const container = document.getElementById('root');
if (!container) throw new Error('[bench] the page has no #root element');
open(container).catch((error: unknown) => {
  console.error('[bench] the page could not open its messages', error);
});
