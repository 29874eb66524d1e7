import { Type } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from '../../i18n';
import { LanguageSettings } from '../../i18n/LanguageSettings';
import { useSettingsStore } from '../../stores/settingsStore';
import { Card } from '../../ui/Card';
import { FactsList } from '../FactsList';
import type { Fact } from '../FactsList';

const MINUTE = 60_000;

// The language choice and a sample of every formatter, so both languages can be tried in place.
export function LanguageSection() {
  const preference = useSettingsStore((state) => state.localePreference);
  const choose = useSettingsStore((state) => state.setLocalePreference);
  const translator = useTranslation();
  const { t } = translator;
  const [now] = useState(Date.now);
  const rows: Fact[] = [
    ['Active language', translator.language, 'out-language-active'],
    ['Typing', t('typing.two', { first: 'Ada', second: 'Mert' }), 'out-language-typing'],
    ['Members', t('common.membersCount', { count: 1542 }), 'out-language-members'],
    ['Slow mode', t('channelSidebar.modal.slowmodeLabel'), 'out-language-slowmode'],
    ['Date', translator.formatDate(now), 'out-language-date'],
    ['Date and time', translator.formatDateTime(now), 'out-language-datetime'],
    ['90 s ago', translator.formatRelativeTime(now - 1.5 * MINUTE, now), 'out-language-relative'],
    ['Number', translator.formatNumber(1234567.891), 'out-language-number'],
    ['Lower-case "IŞIK"', translator.lowerCase('IŞIK'), 'out-language-lower'],
  ];
  return (
    <>
      <LanguageSettings preference={preference} onPreferenceChange={choose} />
      <Card
        title="Formatting"
        description="Texts and formats in the active language."
        icon={<Type size={18} strokeWidth={1.75} />}
      >
        <FactsList rows={rows} />
      </Card>
    </>
  );
}
