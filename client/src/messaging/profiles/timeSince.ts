// "3 months ago": how long someone has been in a server, in the largest unit that fits.
import { formattingLocale } from '../../core/i18n';
import type { DateInput, Language } from '../../core/i18n';

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

const UNITS: readonly (readonly [Intl.RelativeTimeFormatUnit, number])[] = [
  ['year', 365 * DAY],
  ['month', 30 * DAY],
  ['week', 7 * DAY],
  ['day', DAY],
  ['hour', HOUR],
  ['minute', MINUTE],
];

const formats = new Map<Language, Intl.RelativeTimeFormat>();

function formatFor(language: Language): Intl.RelativeTimeFormat {
  let format = formats.get(language);
  if (!format) {
    format = new Intl.RelativeTimeFormat(formattingLocale(language), { numeric: 'auto' });
    formats.set(language, format);
  }
  return format;
}

/** Whole units since `value`, floored ("1 year ago" until the second year is complete). */
export function formatTimeSince(value: DateInput, now: number, language: Language): string {
  const elapsed = Math.max(0, now - new Date(value).getTime());
  const format = formatFor(language);
  if (Number.isNaN(elapsed)) return format.format(0, 'second');
  for (const [unit, size] of UNITS) {
    if (elapsed >= size) return format.format(-Math.floor(elapsed / size), unit);
  }
  return format.format(0, 'second');
}

/** For views opened briefly (a popout, a dialog): the time as of drawing them. */
export function timeSinceNow(value: DateInput, language: Language): string {
  return formatTimeSince(value, Date.now(), language);
}
