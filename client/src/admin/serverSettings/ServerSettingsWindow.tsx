import { useEffect } from 'react';
import { useTranslation } from '../../core/i18n';
import { SectionHeading } from '../../core/settings/SectionHeading';
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import { Dialog, Tabs } from '../../core/ui';
import type { TabItem } from '../../core/ui';
import { useServerSettingsStore } from './serverSettingsStore';
import { TAB_ICONS, visibleTabs } from './serverSettingsTabs';
import type { ServerSettingsTabId } from './serverSettingsTabs';
import '../../core/settings/SettingsDialog.css';
import './ServerSettingsWindow.css';

/** One server's settings: the tabs the user may see beside the selected tab's content. */
export function ServerSettingsWindow() {
  const { t } = useTranslation();
  const serverId = useServerSettingsStore((state) => state.serverId);
  const requested = useServerSettingsStore((state) => state.tab);
  const showTab = useServerSettingsStore((state) => state.showTab);
  const close = useServerSettingsStore((state) => state.close);
  const server = useServerStore((state) => state.servers.find((entry) => entry.id === serverId));
  const userId = useAuthStore((state) => state.user?.id);

  // A server that is left, deleted or signed out of takes its settings with it.
  useEffect(() => {
    if (serverId && !server) close();
  }, [serverId, server, close]);

  const tabs = server ? visibleTabs(server, userId) : [];
  const tab = tabs.find((entry) => entry.id === requested) ?? tabs[0];
  const items: TabItem<ServerSettingsTabId>[] = tabs.map((entry) => ({
    value: entry.id,
    label: t(entry.nav),
    icon: TAB_ICONS[entry.id],
  }));

  return (
    <Dialog
      open={Boolean(server)}
      onClose={close}
      size="lg"
      className="settings-dialog server-settings"
      kicker={t('serverSettings.modal.kicker')}
      title={server?.name ?? ''}
      description={t('serverSettings.modal.body')}
      closeLabel={t('serverSettings.modal.closeAria')}
      testId="server-settings"
    >
      {server && tab ? (
        <Tabs
          label={t('serverSettings.modal.kicker')}
          items={items}
          value={tab.id}
          onValueChange={showTab}
          orientation="vertical"
          className="settings-dialog__tabs"
        >
          <div className="settings-section" data-testid={`server-settings-tab-${tab.id}`}>
            <SectionHeading
              kicker={t(tab.header[0])}
              title={t(tab.header[1])}
              subtitle={t(tab.header[2])}
            />
            {tab.render(server)}
          </div>
        </Tabs>
      ) : null}
    </Dialog>
  );
}
