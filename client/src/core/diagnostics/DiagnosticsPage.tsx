// A working bench for the desktop host: every bridge request and event, with stable test ids so that
// automated tests can drive it inside the real host. The product's shell replaces this page later.
import markUrl from '../../assets/icons/128x128.png';
import { buildInfo } from '../buildInfo';
import { hasHostBridge, isDesktopFlag } from '../host';
import type { HostWindowState } from '../shell/useHostWindowState';
import { Badge } from '../ui/Badge';
import { AutostartSection } from './sections/AutostartSection';
import { CredentialsSection } from './sections/CredentialsSection';
import { DeepLinkSection } from './sections/DeepLinkSection';
import { DownloadSection } from './sections/DownloadSection';
import { LanguageSection } from './sections/LanguageSection';
import { LinkSection } from './sections/LinkSection';
import { NotificationSection } from './sections/NotificationSection';
import { RuntimeSection } from './sections/RuntimeSection';
import { ShortcutSection } from './sections/ShortcutSection';
import { TraySection } from './sections/TraySection';
import { UpdateSection } from './sections/UpdateSection';
import { UploadSection } from './sections/UploadSection';
import { WindowSection } from './sections/WindowSection';
import type { LogEntry } from './useLog';
import './DiagnosticsPage.css';

export interface DiagnosticsPageProps {
  windowState: HostWindowState;
  windowEvents: readonly LogEntry[];
}

export function DiagnosticsPage({ windowState, windowEvents }: DiagnosticsPageProps) {
  const desktop = isDesktopFlag() && hasHostBridge();
  return (
    <main className="diagnostics">
      <header className="diagnostics__hero">
        <img className="diagnostics__mark" src={markUrl} width={64} height={64} alt="" />
        <div className="diagnostics__heading">
          <p className="kicker">Parlune · host diagnostics</p>
          <h1 className="diagnostics__title">Everything the page can ask the host</h1>
          <p className="diagnostics__lede">
            Each panel calls one bridge wrapper and shows the answer as JSON, or the failure text.
          </p>
        </div>
        <div className="diagnostics__status">
          <Badge tone={desktop ? 'tide' : 'muted'} data-testid="runtime-mode">
            {desktop ? 'Desktop host' : 'Browser page'}
          </Badge>
          <Badge>v{buildInfo.version}</Badge>
        </div>
      </header>
      <div className="diagnostics__grid">
        <RuntimeSection />
        <LanguageSection />
        <UpdateSection />
        <WindowSection state={windowState} events={windowEvents} />
        <TraySection />
        <LinkSection />
        <DownloadSection />
        <UploadSection />
        <DeepLinkSection />
        <NotificationSection />
        <AutostartSection />
        <ShortcutSection />
        <CredentialsSection />
      </div>
    </main>
  );
}
