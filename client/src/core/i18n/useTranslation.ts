import { useSyncExternalStore } from 'react';
import { getActiveLanguage, subscribeLanguage } from './language';
import { translatorFor } from './translator';
import type { Translator } from './translator';

/** The active language's texts and formats; the calling view redraws when the language changes. */
export function useTranslation(): Translator {
  const language = useSyncExternalStore(subscribeLanguage, getActiveLanguage);
  return translatorFor(language);
}
