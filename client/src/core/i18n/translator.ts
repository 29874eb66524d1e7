// Every text and formatting helper bound to one language, made once per language so that its
// identity only changes when the language does (safe as a dependency of memos and effects).
import {
  compareText,
  formatDate,
  formatDateTime,
  formatNumber,
  formatRelativeTime,
  formatTime,
  lowerCase,
} from './format';
import type { DateInput } from './format';
import { translateIn } from './translate';
import type { TranslationKey } from './translate';
import type { Language, TranslationValues } from './types';

export interface Translator {
  readonly language: Language;
  readonly t: (key: TranslationKey, values?: TranslationValues) => string;
  readonly compare: (a: string, b: string) => number;
  readonly lowerCase: (text: string) => string;
  readonly formatDate: (value: DateInput, options?: Intl.DateTimeFormatOptions) => string;
  readonly formatTime: (value: DateInput) => string;
  readonly formatDateTime: (value: DateInput) => string;
  readonly formatNumber: (value: number, options?: Intl.NumberFormatOptions) => string;
  readonly formatRelativeTime: (value: DateInput, now?: number) => string;
}

function makeTranslator(language: Language): Translator {
  return {
    language,
    t: (key, values) => translateIn(language, key, values),
    compare: (a, b) => compareText(a, b, language),
    lowerCase: (text) => lowerCase(text, language),
    formatDate: (value, options) => formatDate(value, options, language),
    formatTime: (value) => formatTime(value, language),
    formatDateTime: (value) => formatDateTime(value, language),
    formatNumber: (value, options) => formatNumber(value, options, language),
    formatRelativeTime: (value, now) => formatRelativeTime(value, now, language),
  };
}

const translators: Readonly<Record<Language, Translator>> = {
  en: makeTranslator('en'),
  tr: makeTranslator('tr'),
};

export function translatorFor(language: Language): Translator {
  return translators[language];
}
