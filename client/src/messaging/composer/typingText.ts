import type { TranslationKey, TranslationValues } from '../../core/i18n';

export interface TypingText {
  key: TranslationKey;
  values: TranslationValues;
}

/** Who is typing, as a dictionary key and its values; null when nobody is. */
export function typingText(names: readonly string[]): TypingText | null {
  const [first, second] = names;
  if (first === undefined) return null;
  if (second === undefined) return { key: 'typing.one', values: { name: first } };
  if (names.length === 2) return { key: 'typing.two', values: { first, second } };
  return { key: 'typing.many', values: { count: names.length } };
}
