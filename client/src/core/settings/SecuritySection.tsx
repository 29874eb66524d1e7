import { ShieldCheck } from 'lucide-react';
import { useTranslation } from '../i18n';
import { Button } from '../ui/Button';
import { Card } from '../ui/Card';
import { SessionRow } from './SessionRow';
import { useDeviceSessions } from './useDeviceSessions';
import type { DeviceSessions } from './useDeviceSessions';
import { SectionHeading } from './SectionHeading';
import './SecuritySection.css';

function SessionList({ list, revoking, revoke }: DeviceSessions) {
  const { t } = useTranslation();
  if (list.status === 'loading')
    return (
      <p className="security__state" data-testid="security-loading">
        {t('common.loading')}
      </p>
    );
  if (list.status === 'failed')
    return (
      <p
        className="security__state security__state--error"
        role="alert"
        data-testid="security-error"
      >
        {list.message}
      </p>
    );
  if (list.sessions.length === 0)
    return (
      <p className="security__state" data-testid="security-empty">
        {t('settings.security.empty')}
      </p>
    );
  return (
    <ul className="security__list">
      {list.sessions.map((session) => (
        <SessionRow
          key={session.id}
          session={session}
          revoking={revoking.has(session.id)}
          onRevoke={(sessionId) => void revoke(sessionId)}
        />
      ))}
    </ul>
  );
}

/** The devices signed in to this account, with the means to sign any of them out. */
export function SecuritySection() {
  const { t } = useTranslation();
  const sessions = useDeviceSessions();
  const { list, revokingOthers } = sessions;
  const othersExist = list.status === 'loaded' && list.sessions.length > 1;

  return (
    <section className="security" data-testid="security-section">
      <SectionHeading
        kicker={t('settings.security.kicker')}
        title={t('settings.security.title')}
        subtitle={t('settings.security.subtitle')}
      />
      <Card
        title={t('settings.security.sessionsTitle')}
        description={t('settings.security.sessionsSubtitle')}
        icon={<ShieldCheck size={16} strokeWidth={1.75} />}
        badge={
          <Button
            size="sm"
            disabled={!othersExist || revokingOthers}
            busy={revokingOthers}
            onClick={() => void sessions.revokeOthers()}
            data-testid="security-revoke-others"
          >
            {t(
              revokingOthers
                ? 'settings.security.revokingOthers'
                : 'settings.security.revokeOthers',
            )}
          </Button>
        }
      >
        <SessionList {...sessions} />
      </Card>
    </section>
  );
}
