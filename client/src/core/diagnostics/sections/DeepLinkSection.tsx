import { useEffect } from 'react';
import { Link, RefreshCw } from 'lucide-react';
import { getCurrentDeepLinks, onDeepLinkUrls } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { LogList } from '../LogList';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';
import { useLog } from '../useLog';
import { useSubscription } from '../useSubscription';

export function DeepLinkSection() {
  const [current, runCurrent] = useAction();
  const received = useLog();
  useSubscription(onDeepLinkUrls, received.append, 'deep link');

  useEffect(() => {
    void runCurrent(getCurrentDeepLinks);
  }, [runCurrent]);

  return (
    <Card
      title="Deep links"
      description={
        <>
          <code>parlune:</code> URLs from the start-up and from the running system.
        </>
      }
      icon={<Link size={18} strokeWidth={1.75} />}
    >
      <div className="actions">
        <Button
          icon={<RefreshCw size={16} strokeWidth={1.75} />}
          data-testid="btn-deeplink-current"
          onClick={() => void runCurrent(getCurrentDeepLinks)}
        >
          Read start-up URLs
        </Button>
      </div>
      <OutputLine label="Current" result={current} testId="out-deeplink-current" />
      <LogList label="New URLs" entries={received.entries} testId="log-deeplink" />
    </Card>
  );
}
