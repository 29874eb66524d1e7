// The "Language & formatting" section of the user settings: the choice takes effect at once.
import { Languages } from 'lucide-react';
import { Card } from '../ui/Card';
import { Select } from '../ui/Select';
import type { LanguagePreference } from './language';
import { useTranslation } from './useTranslation';

export interface LanguageSettingsProps {
  preference: LanguagePreference;
  onPreferenceChange: (preference: LanguagePreference) => void;
}

export function LanguageSettings({ preference, onPreferenceChange }: LanguageSettingsProps) {
  const { t } = useTranslation();
  const options = [
    { value: 'system', label: t('settings.audio.locale.system') },
    { value: 'tr', label: t('settings.audio.locale.tr') },
    { value: 'en', label: t('settings.audio.locale.en') },
  ] as const;
  return (
    <Card
      title={t('settings.audio.localeTitle')}
      description={t('settings.audio.localeSubtitle')}
      icon={<Languages size={18} />}
      data-testid="language-settings"
    >
      <Select
        label={t('settings.audio.localeLabel')}
        value={preference}
        options={options}
        onValueChange={onPreferenceChange}
        data-testid="select-language"
      />
    </Card>
  );
}
