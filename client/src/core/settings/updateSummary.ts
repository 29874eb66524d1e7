import type { AppUpdateInfo } from '../host';
import type { Translator } from '../i18n';

/** The publication date (as a date when it reads as one) and the trimmed notes, or the fallback. */
export function updateSummary(update: AppUpdateInfo, translator: Translator): string {
  const { t } = translator;
  const date = update.pubDate?.trim() ?? '';
  const published =
    date === ''
      ? ''
      : t('settings.updates.publishedAt', {
          value: Number.isNaN(Date.parse(date)) ? date : translator.formatDate(date),
        });
  const notes = update.notes?.trim() ?? '';
  const summary = [published, notes].filter((part) => part !== '').join(' ');
  return summary === '' ? t('settings.updates.fallbackSummary') : summary;
}
