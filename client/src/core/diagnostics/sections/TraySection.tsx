import { useState } from 'react';
import { PanelTop, RefreshCw } from 'lucide-react';
import { onTrayAction, PRESENCES, syncTrayMenuState } from '../../host';
import type { Presence } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { Select } from '../../ui/Select';
import { Switch } from '../../ui/Switch';
import { LogList } from '../LogList';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';
import { useLog } from '../useLog';
import { useSubscription } from '../useSubscription';

const PRESENCE_OPTIONS = PRESENCES.map((presence) => ({ value: presence, label: presence }));

export function TraySection() {
  const [signedIn, setSignedIn] = useState(true);
  const [presence, setPresence] = useState<Presence>('online');
  const [result, run] = useAction();
  const actions = useLog();
  useSubscription(onTrayAction, actions.append, 'tray action');

  return (
    <Card
      title="Tray menu"
      description="Sync the tray's sign-out and presence items; its choices arrive below."
      icon={<PanelTop size={18} strokeWidth={1.75} />}
    >
      <div className="row row--center">
        <Switch
          label="Signed in"
          checked={signedIn}
          onCheckedChange={setSignedIn}
          data-testid="switch-tray-auth"
        />
        <Select
          label="Presence"
          value={presence}
          options={PRESENCE_OPTIONS}
          onValueChange={setPresence}
          data-testid="select-tray-presence"
        />
      </div>
      <div className="actions">
        <Button
          variant="primary"
          icon={<RefreshCw size={16} strokeWidth={1.75} />}
          data-testid="btn-tray-sync"
          onClick={() =>
            void run(
              () => syncTrayMenuState(signedIn, presence),
              (sent) => (sent ? 'null' : 'skipped: no tray in a browser page'),
            )
          }
        >
          Sync tray
        </Button>
      </div>
      <OutputLine result={result} testId="out-tray-sync" />
      <LogList label="Tray actions" entries={actions.entries} testId="log-tray" />
    </Card>
  );
}
