import { useEffect } from 'react';
import { Power, RefreshCw } from 'lucide-react';
import { isAutostartEnabled, setAutostartEnabled } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';

async function toggleAutostart(): Promise<boolean> {
  await setAutostartEnabled(!(await isAutostartEnabled()));
  return isAutostartEnabled();
}

export function AutostartSection() {
  const [result, run] = useAction();

  useEffect(() => {
    void run(isAutostartEnabled);
  }, [run]);

  return (
    <Card
      title="Launch at login"
      description={
        <>
          The system starts Parlune hidden (<code>--hidden</code>) at login.
        </>
      }
      icon={<Power size={18} strokeWidth={1.75} />}
    >
      <div className="actions">
        <Button
          icon={<RefreshCw size={16} strokeWidth={1.75} />}
          data-testid="btn-autostart-read"
          onClick={() => void run(isAutostartEnabled)}
        >
          Read
        </Button>
        <Button
          variant="primary"
          icon={<Power size={16} strokeWidth={1.75} />}
          data-testid="btn-autostart-toggle"
          onClick={() => void run(toggleAutostart)}
        >
          Toggle
        </Button>
      </div>
      <OutputLine label="Enabled" result={result} testId="out-autostart" />
    </Card>
  );
}
