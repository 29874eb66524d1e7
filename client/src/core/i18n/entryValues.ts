// Readers for the values a function entry receives: a missing count prints as 0, a missing text as
// nothing, so a caller that forgets a value still gets a readable sentence.
import type { TranslationValue } from './types';

export function text(value: TranslationValue): string {
  return value === null || value === undefined ? '' : String(value);
}

export function count(value: TranslationValue): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : 0;
  }
  return 0;
}
