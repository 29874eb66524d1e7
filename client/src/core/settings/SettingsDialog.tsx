import { useEffect } from 'react';
import type { ReactNode } from 'react';
import { AppWindow, AtSign, Headphones, ShieldCheck, UserRound } from 'lucide-react';
import { useTranslation } from '../i18n';
import type { TranslationKey } from '../i18n';
import { useServerStore } from '../stores/serverStore';
import { Dialog } from '../ui/Dialog';
import { Tabs } from '../ui/Tabs';
import type { TabItem } from '../ui/Tabs';
import { AppSection } from './AppSection';
import { AudioSection } from './AudioSection';
import { ProfileSection } from './ProfileSection';
import { SecuritySection } from './SecuritySection';
import { ServerSection } from './ServerSection';
import { settingsSections, useSettingsDialogStore } from './settingsDialogStore';
import type { SettingsSection } from './settingsDialogStore';
import { visibleSection } from './visibleSection';
import './SettingsDialog.css';

const ICON_PROPS = { size: 16, strokeWidth: 1.75 } as const;

const SECTION_NAV: Record<SettingsSection, { label: TranslationKey; icon: ReactNode }> = {
  profile: { label: 'settings.nav.profile', icon: <UserRound {...ICON_PROPS} /> },
  server: { label: 'settings.nav.server', icon: <AtSign {...ICON_PROPS} /> },
  audio: { label: 'settings.nav.audio', icon: <Headphones {...ICON_PROPS} /> },
  security: { label: 'settings.nav.security', icon: <ShieldCheck {...ICON_PROPS} /> },
  app: { label: 'settings.nav.app', icon: <AppWindow {...ICON_PROPS} /> },
};

const SECTION_VIEW: Record<SettingsSection, () => ReactNode> = {
  profile: () => <ProfileSection />,
  server: () => <ServerSection />,
  audio: () => <AudioSection />,
  security: () => <SecuritySection />,
  app: () => <AppSection />,
};

export function SettingsDialog() {
  const { t } = useTranslation();
  const open = useSettingsDialogStore((state) => state.open);
  const requested = useSettingsDialogStore((state) => state.section);
  const showSection = useSettingsDialogStore((state) => state.showSection);
  const close = useSettingsDialogStore((state) => state.closeSettings);
  const hasActiveServer = useServerStore((state) => state.activeServerId !== null);
  const section = visibleSection(requested, hasActiveServer);

  // The server section goes with the active server; the dialog stays on the profile afterwards.
  useEffect(() => {
    if (section !== requested) showSection(section);
  }, [section, requested, showSection]);

  const items: TabItem<SettingsSection>[] = settingsSections
    .filter((value) => value !== 'server' || hasActiveServer)
    .map((value) => ({ value, label: t(SECTION_NAV[value].label), icon: SECTION_NAV[value].icon }));

  return (
    <Dialog
      open={open}
      onClose={close}
      size="lg"
      className="settings-dialog"
      kicker={t('settings.kicker')}
      title={t('settings.title')}
      description={t('settings.subtitle')}
    >
      <Tabs
        label={t('settings.title')}
        items={items}
        value={section}
        onValueChange={showSection}
        orientation="vertical"
        className="settings-dialog__tabs"
      >
        <div className="settings-section" data-testid={`settings-section-${section}`}>
          {SECTION_VIEW[section]()}
        </div>
      </Tabs>
    </Dialog>
  );
}
