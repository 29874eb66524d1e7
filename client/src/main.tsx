import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { mirrorLanguageOnDocument } from './core/i18n';
import { App } from './core/shell/App';
import { installInputGuards } from './core/startup/inputGuards';
import { bootstrapDesktopNotifications } from './core/startup/notificationBootstrap';
// Loaded before the first render: the stored settings pick the interface language, sign-out must be
// able to reset every store and leave voice, and the hub must reach the voice engine.
import './core/stores/settingsStore';
import './core/stores/sessionBinding';
import './core/realtime/sessionBinding';
import './voice/voiceBinding';
import './core/ui/tokens.css';
import './core/ui/base.css';

const container = document.getElementById('root');
if (!container) throw new Error('[app] the page has no #root element');

installInputGuards();
bootstrapDesktopNotifications().catch((error: unknown) => {
  console.error('[notifications] bootstrap failed', error);
});
mirrorLanguageOnDocument();
createRoot(container).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
