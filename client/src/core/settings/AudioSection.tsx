import { Mic } from 'lucide-react';
import { useTranslation } from '../i18n';
import { LanguageSettings } from '../i18n/LanguageSettings';
import { useSettingsStore } from '../stores/settingsStore';
import { PendingCard } from './PendingCard';
import { SectionHeading } from './SectionHeading';

// The language first; the voice mode and the devices follow with the voice work.
export function AudioSection() {
  const { t } = useTranslation();
  const preference = useSettingsStore((state) => state.localePreference);
  const choose = useSettingsStore((state) => state.setLocalePreference);
  return (
    <>
      <SectionHeading
        kicker={t('settings.audio.kicker')}
        title={t('settings.audio.title')}
        subtitle={t('settings.audio.subtitle')}
      />
      <LanguageSettings preference={preference} onPreferenceChange={choose} />
      <PendingCard
        title={t('settings.audio.inputTitle')}
        description={t('settings.audio.inputSubtitle')}
        icon={<Mic size={18} strokeWidth={1.75} />}
        data-testid="settings-devices-pending"
      />
    </>
  );
}
