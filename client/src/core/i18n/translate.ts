// Lookup: the active language's entry, else the Turkish one, else the key itself, so a missing text
// never breaks a view. Turkish is the fallback because it is the complete table.
import { en } from './en';
import { getActiveLanguage } from './language';
import { tr } from './tr';
import type { DictionaryEntry, DictionaryPart, Language, TranslationValues } from './types';

// The Turkish table holds every key (English lacks only the Turkish-only texts).
export type TranslationKey = keyof typeof tr;

const tables: Readonly<Record<Language, DictionaryPart>> = { en, tr };

const PLACEHOLDER = /\{(\w+)\}/g;

export function isTranslationKey(candidate: string): candidate is TranslationKey {
  return Object.hasOwn(tables.tr, candidate) || Object.hasOwn(tables.en, candidate);
}

function entryOf(language: Language, key: string): DictionaryEntry | undefined {
  const own = tables[language];
  if (Object.hasOwn(own, key)) return own[key];
  return Object.hasOwn(tables.tr, key) ? tables.tr[key] : undefined;
}

function fillPlaceholders(template: string, values: TranslationValues): string {
  return template.replace(PLACEHOLDER, (_match, name: string) => {
    const value = values[name];
    return value === null || value === undefined ? '' : String(value);
  });
}

export function translateIn(
  language: Language,
  key: TranslationKey,
  values: TranslationValues = {},
): string {
  const entry = entryOf(language, key);
  if (entry === undefined) return key;
  return typeof entry === 'function' ? entry(values) : fillPlaceholders(entry, values);
}

/** Text in the language active right now; views use `useTranslation` so they redraw on a change. */
export function translate(key: TranslationKey, values?: TranslationValues): string {
  return translateIn(getActiveLanguage(), key, values);
}
