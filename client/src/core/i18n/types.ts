// The shape of the two dictionaries. A key maps to a text (with optional `{name}` placeholders) or to
// a function of named values, used where word order or optional parts differ between the languages.

export type Language = 'en' | 'tr';

export type TranslationValue = string | number | boolean | null | undefined;

export type TranslationValues = Readonly<Partial<Record<string, TranslationValue>>>;

export type DictionaryEntry = string | ((values: TranslationValues) => string);

/** One family of keys (`chat`, `social`, ...) in one language. */
export type DictionaryPart = Readonly<Record<string, DictionaryEntry>>;
