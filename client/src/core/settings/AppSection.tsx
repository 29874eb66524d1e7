import { Download, Power, RefreshCw } from 'lucide-react';
import { buildInfo } from '../buildInfo';
import { useTranslation } from '../i18n';
import { Button } from '../ui/Button';
import { Card } from '../ui/Card';
import { Switch } from '../ui/Switch';
import { SectionHeading } from './SectionHeading';
import { updateSummary } from './updateSummary';
import { useAppUpdates } from './useAppUpdates';
import { useAutostart } from './useAutostart';

export function AppSection() {
  const translator = useTranslation();
  const { t } = translator;
  const autostart = useAutostart();
  const updates = useAppUpdates();
  const { update } = updates;

  return (
    <>
      <SectionHeading
        kicker={t('settings.app.kicker')}
        title={t('settings.app.title')}
        subtitle={t('settings.app.subtitle')}
      />
      <Card
        title={t('settings.app.autostartTitle')}
        description={
          autostart.available
            ? t('settings.app.autostartSubtitle')
            : t('settings.app.autostartUnavailable')
        }
        icon={<Power size={18} strokeWidth={1.75} />}
      >
        <Switch
          label={t('settings.app.autostartTitle')}
          checked={autostart.enabled === true}
          disabled={!autostart.available || autostart.enabled === null || autostart.busy}
          onCheckedChange={autostart.toggle}
          data-testid="switch-autostart"
        />
      </Card>
      <Card
        title={t('settings.profile.updatesTitle')}
        description={`${t('settings.profile.currentVersion', { version: buildInfo.version })} ${
          updates.desktop
            ? t('settings.profile.updatesConfigured')
            : t('settings.profile.updatesNotConfigured')
        }`}
        icon={<RefreshCw size={18} strokeWidth={1.75} />}
      >
        <div className="settings-updates">
          <Button
            onClick={updates.check}
            busy={updates.checking}
            disabled={updates.installing}
            data-testid="btn-check-updates"
          >
            {updates.checking
              ? t('settings.profile.checkingUpdates')
              : t('settings.profile.checkUpdates')}
          </Button>
          {update ? (
            <div className="settings-updates__available" data-testid="available-update">
              <p className="settings-updates__title">
                {t('settings.profile.availableUpdate', { version: update.version })}
              </p>
              <p className="settings-updates__summary">{updateSummary(update, translator)}</p>
              <Button
                variant="primary"
                icon={<Download size={16} strokeWidth={1.75} />}
                onClick={updates.install}
                busy={updates.installing}
                disabled={updates.checking}
              >
                {updates.installing
                  ? t('settings.profile.installingUpdate')
                  : t('settings.profile.installUpdate', { version: update.version })}
              </Button>
            </div>
          ) : null}
        </div>
      </Card>
    </>
  );
}
