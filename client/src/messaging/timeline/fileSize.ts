// File sizes the way the system's file browsers write them: decimal units, one decimal place.
import { formatNumber } from '../../core/i18n';
import type { Language } from '../../core/i18n';

const UNITS = ['byte', 'kilobyte', 'megabyte', 'gigabyte'] as const;

export function formatFileSize(sizeBytes: number, language?: Language): string {
  let value = Math.max(0, sizeBytes);
  let unit = 0;
  while (value >= 1000 && unit < UNITS.length - 1) {
    value /= 1000;
    unit += 1;
  }
  return formatNumber(
    value,
    {
      style: 'unit',
      unit: UNITS[unit],
      unitDisplay: 'short',
      maximumFractionDigits: unit === 0 ? 0 : 1,
    },
    language,
  );
}
