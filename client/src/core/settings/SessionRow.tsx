import { Monitor } from 'lucide-react';
import { useTranslation } from '../i18n';
import type { AuthSession } from '../records';
import { Badge } from '../ui/Badge';
import { Button } from '../ui/Button';

export interface SessionRowProps {
  session: AuthSession;
  revoking: boolean;
  onRevoke: (sessionId: string) => void;
}

/** One signed-in device: what it is, where from, when last seen; every other device can be revoked. */
export function SessionRow({ session, revoking, onRevoke }: SessionRowProps) {
  const { t, formatDateTime } = useTranslation();
  const device = session.deviceLabel ?? session.userAgent ?? t('settings.security.unknownDevice');
  return (
    <li
      className="session-row"
      data-testid="security-session"
      data-current={session.isCurrent || undefined}
    >
      <span className="session-row__icon" aria-hidden="true">
        <Monitor size={16} strokeWidth={1.75} />
      </span>
      <div className="session-row__details">
        <p className="session-row__device" title={device}>
          {device}
        </p>
        <p className="session-row__meta">
          <span>{session.ipAddress ?? '—'}</span>
          {session.lastSeenAt ? (
            <span>
              {t('settings.security.lastSeen', { date: formatDateTime(session.lastSeenAt) })}
            </span>
          ) : null}
        </p>
      </div>
      {session.isCurrent ? (
        <Badge tone="tide" data-testid="security-this-device">
          {t('settings.security.thisDevice')}
        </Badge>
      ) : (
        <Button
          size="sm"
          variant="danger"
          disabled={revoking}
          busy={revoking}
          onClick={() => onRevoke(session.id)}
          data-testid="security-revoke"
        >
          {t(revoking ? 'settings.security.revoking' : 'settings.security.revoke')}
        </Button>
      )}
    </li>
  );
}
