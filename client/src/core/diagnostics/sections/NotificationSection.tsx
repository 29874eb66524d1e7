import { useState } from 'react';
import { Bell, BellRing, ShieldCheck } from 'lucide-react';
import {
  ensureNotificationPermission,
  notificationPermission,
  showSystemNotification,
} from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { TextField } from '../../ui/TextField';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';

export function NotificationSection() {
  const [permission, setPermission] = useState(notificationPermission);
  const [title, setTitle] = useState('Parlune');
  const [body, setBody] = useState('A test notification from the diagnostics page.');
  const [asked, runAsk] = useAction();
  const [sent, runSend] = useAction();

  const afterwards = async <T,>(operation: () => Promise<T>) => {
    try {
      return await operation();
    } finally {
      setPermission(notificationPermission());
    }
  };

  return (
    <Card
      title="Notifications"
      description="System notifications through the page's Notification interface."
      icon={<Bell size={18} strokeWidth={1.75} />}
    >
      <dl className="facts">
        <div className="facts__row">
          <dt>Page permission</dt>
          <dd>
            <output data-testid="out-notification-state">{permission}</output>
          </dd>
        </div>
      </dl>
      <div className="row">
        <TextField
          label="Title"
          value={title}
          onValueChange={setTitle}
          data-testid="input-notification-title"
        />
        <TextField
          label="Body"
          value={body}
          onValueChange={setBody}
          data-testid="input-notification-body"
        />
      </div>
      <div className="actions">
        <Button
          icon={<ShieldCheck size={16} strokeWidth={1.75} />}
          data-testid="btn-notification-permission"
          onClick={() => void runAsk(() => afterwards(ensureNotificationPermission))}
        >
          Ensure permission
        </Button>
        <Button
          variant="primary"
          icon={<BellRing size={16} strokeWidth={1.75} />}
          data-testid="btn-notification-send"
          onClick={() => void runSend(() => afterwards(() => showSystemNotification(title, body)))}
        >
          Send
        </Button>
      </div>
      <OutputLine label="Permission" result={asked} testId="out-notification-permission" />
      <OutputLine label="Shown" result={sent} testId="out-notification-send" />
    </Card>
  );
}
