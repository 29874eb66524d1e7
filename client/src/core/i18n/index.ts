// Texts and formats in English and Turkish. Views call `useTranslation`; code outside views calls
// `translate` and the format helpers, which use the language active at that moment.
export { isTranslationKey, translate, translateIn } from './translate';
export type { TranslationKey } from './translate';
export {
  getActiveLanguage,
  getLanguagePreference,
  mirrorLanguageOnDocument,
  resolveLanguage,
  setLanguagePreference,
  subscribeLanguage,
} from './language';
export type { LanguagePreference } from './language';
export {
  compareText,
  formatDate,
  formatDateTime,
  formatNumber,
  formatRelativeTime,
  formatTime,
  formattingLocale,
  lowerCase,
} from './format';
export type { DateInput } from './format';
export { translatorFor } from './translator';
export type { Translator } from './translator';
export { useTranslation } from './useTranslation';
export type { Language, TranslationValues } from './types';
