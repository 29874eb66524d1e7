// The workspace on its own, for the development server only (`npx vite`, then
// /workspace-harness.html?service=<origin>&lang=<en|tr>): a bare sign-in form in front of the real
// workspace, so browser tests can drive it against a service they started. Never part of the build.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { pointAtService } from '../../api/config';
import { mirrorLanguageOnDocument, setLanguagePreference } from '../../i18n';
import { HarnessApp } from './HarnessApp';
import '../../stores/settingsStore';
import '../../stores/sessionBinding';
import '../../realtime/sessionBinding';
import '../../ui/tokens.css';
import '../../ui/base.css';

const params = new URLSearchParams(window.location.search);
const service = params.get('service');
if (service) pointAtService(service);
const language = params.get('lang');
if (language === 'en' || language === 'tr') setLanguagePreference(language);

const container = document.getElementById('root');
if (!container) throw new Error('[app] the page has no #root element');
mirrorLanguageOnDocument();
createRoot(container).render(
  <StrictMode>
    <HarnessApp />
  </StrictMode>,
);
