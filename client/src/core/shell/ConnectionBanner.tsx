import { useState } from 'react';
import { useTranslation } from '../i18n';
import { restartSignalR } from '../realtime';
import { useRealtimeStore } from '../stores/realtimeStore';
import { Button } from '../ui';
import './ConnectionBanner.css';

/** Says when the live connection is down or coming back, and offers to reconnect at once. */
export function ConnectionBanner() {
  const { t } = useTranslation();
  const status = useRealtimeStore((state) => state.status);
  const [reconnecting, setReconnecting] = useState(false);
  if (status === 'connected') return null;

  const connecting = status === 'connecting';
  const busy = connecting || reconnecting;
  const reconnect = () => {
    setReconnecting(true);
    restartSignalR()
      .catch((error: unknown) => console.warn('[signalr] manual reconnect failed', error))
      .finally(() => setReconnecting(false));
  };

  return (
    <div
      className="connection-banner"
      role="status"
      data-testid="connection-banner"
      data-status={status}
    >
      <span className="connection-banner__note">{connecting ? 'sync' : 'offline'}</span>
      <div className="connection-banner__text">
        <strong className="connection-banner__title">
          {t(connecting ? 'connection.reconnectingTitle' : 'connection.disconnectedTitle')}
        </strong>
        <span className="connection-banner__body">
          {t(connecting ? 'connection.reconnectingBody' : 'connection.disconnectedBody')}
        </span>
      </div>
      <Button
        size="sm"
        variant="secondary"
        disabled={busy}
        onClick={reconnect}
        data-testid="connection-reconnect"
      >
        {t(busy ? 'connection.connecting' : 'connection.reconnect')}
      </Button>
    </div>
  );
}
