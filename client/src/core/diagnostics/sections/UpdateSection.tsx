import { CloudDownload, RefreshCw, Rocket } from 'lucide-react';
import { checkForAppUpdate, installAppUpdate, onUpdaterProgress } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { LogList } from '../LogList';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';
import { useLog } from '../useLog';
import { useSubscription } from '../useSubscription';

export function UpdateSection() {
  const [check, runCheck] = useAction();
  const [install, runInstall] = useAction();
  const progress = useLog();
  useSubscription(onUpdaterProgress, progress.append, 'updater progress');

  return (
    <Card
      title="Updates"
      description="Ask the release feed for a newer version, and install it."
      icon={<Rocket size={18} strokeWidth={1.75} />}
    >
      <div className="actions">
        <Button
          icon={<RefreshCw size={16} strokeWidth={1.75} />}
          data-testid="btn-update-check"
          busy={check.state === 'running'}
          onClick={() => void runCheck(checkForAppUpdate)}
        >
          Check for update
        </Button>
        <Button
          variant="primary"
          icon={<CloudDownload size={16} strokeWidth={1.75} />}
          data-testid="btn-update-install"
          busy={install.state === 'running'}
          onClick={() => void runInstall(installAppUpdate)}
        >
          Install update
        </Button>
      </div>
      <OutputLine label="Check" result={check} testId="out-update-check" />
      <OutputLine label="Install" result={install} testId="out-update-install" />
      <LogList label="Install progress" entries={progress.entries} testId="log-updater" />
    </Card>
  );
}
