// Locale-aware comparing, lower-casing and formatting. Intl objects are costly to build, so each is
// made once per language and option set and reused.
import { getActiveLanguage } from './language';
import { translateIn } from './translate';
import type { Language } from './types';

export type DateInput = string | number | Date;

const FORMATTING_LOCALE: Readonly<Record<Language, string>> = { en: 'en-US', tr: 'tr-TR' };

const DEFAULT_DATE: Intl.DateTimeFormatOptions = { day: '2-digit', month: 'long', year: 'numeric' };
const TIME: Intl.DateTimeFormatOptions = { hour: '2-digit', minute: '2-digit' };
const DATE_AND_TIME: Intl.DateTimeFormatOptions = { dateStyle: 'medium', timeStyle: 'short' };
const SHORT_DAY_MONTH: Intl.DateTimeFormatOptions = { day: '2-digit', month: 'short' };

const MINUTE_MS = 60_000;

function cached<T, O>(make: (locale: string, options: O) => T) {
  const made = new Map<string, T>();
  return (language: Language, options: O): T => {
    const id = `${language}|${JSON.stringify(options)}`;
    let formatter = made.get(id);
    if (formatter === undefined) {
      formatter = make(FORMATTING_LOCALE[language], options);
      made.set(id, formatter);
    }
    return formatter;
  };
}

const collator = cached(
  (locale: string) => new Intl.Collator(locale, { sensitivity: 'base', numeric: true }),
);
const dateFormat = cached(
  (locale, options: Intl.DateTimeFormatOptions) => new Intl.DateTimeFormat(locale, options),
);
const numberFormat = cached(
  (locale, options: Intl.NumberFormatOptions) => new Intl.NumberFormat(locale, options),
);
const relativeFormat = cached(
  (locale: string) => new Intl.RelativeTimeFormat(locale, { numeric: 'auto' }),
);

export function formattingLocale(language: Language = getActiveLanguage()): string {
  return FORMATTING_LOCALE[language];
}

/** Case- and accent-blind, with digit runs compared as numbers ("item 2" before "item 10"). */
export function compareText(a: string, b: string, language = getActiveLanguage()): number {
  return collator(language, null).compare(a, b);
}

/** For searching and filtering: in Turkish a capital I becomes the dotless ı. */
export function lowerCase(text: string, language = getActiveLanguage()): string {
  return text.toLocaleLowerCase(FORMATTING_LOCALE[language]);
}

function toDate(value: DateInput): Date | null {
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

function formatWith(
  value: DateInput,
  options: Intl.DateTimeFormatOptions,
  language: Language,
): string {
  const date = toDate(value);
  return date === null ? String(value) : dateFormat(language, options).format(date);
}

export function formatDate(
  value: DateInput,
  options: Intl.DateTimeFormatOptions = DEFAULT_DATE,
  language = getActiveLanguage(),
): string {
  return formatWith(value, options, language);
}

export function formatTime(value: DateInput, language = getActiveLanguage()): string {
  return formatWith(value, TIME, language);
}

export function formatDateTime(value: DateInput, language = getActiveLanguage()): string {
  return formatWith(value, DATE_AND_TIME, language);
}

export function formatNumber(
  value: number,
  options: Intl.NumberFormatOptions = {},
  language = getActiveLanguage(),
): string {
  return numberFormat(language, options).format(value);
}

/** Rounds the size of a signed amount, so that 1.5 minutes ago and 1.5 minutes ahead both read 2. */
function roundAway(amount: number): number {
  return Math.sign(amount) * Math.round(Math.abs(amount));
}

/**
 * Notification times: "Just now" within a minute either way, then minutes, hours and days in the
 * locale's own wording, and the day and month beyond a week.
 */
export function formatRelativeTime(
  value: DateInput,
  now: number = Date.now(),
  language = getActiveLanguage(),
): string {
  const date = toDate(value);
  const difference = date === null ? 0 : date.getTime() - now;
  if (date === null || Math.abs(difference) < MINUTE_MS) {
    return translateIn(language, 'notifications.time.justNow');
  }
  const words = relativeFormat(language, null);
  const minutes = roundAway(difference / MINUTE_MS);
  if (Math.abs(minutes) < 60) return words.format(minutes, 'minute');
  const hours = roundAway(minutes / 60);
  if (Math.abs(hours) < 24) return words.format(hours, 'hour');
  const days = roundAway(hours / 24);
  if (Math.abs(days) < 7) return words.format(days, 'day');
  return dateFormat(language, SHORT_DAY_MONTH).format(date);
}
