// The two tables against the committed key list: same keys (the Turkish-only slow-mode texts aside),
// same kind of entry, the same placeholders or values in both languages, and no empty text.
import { describe, expect, it } from 'vitest';
import keyListText from './dictionaryKeys.txt?raw';
import { en } from './en';
import { tr } from './tr';
import type { DictionaryEntry, DictionaryPart, TranslationValues } from './types';

const TURKISH_ONLY = new Set([
  'channelSidebar.modal.slowmodeLabel',
  'channelSidebar.modal.slowmodeHint',
  'channelSidebar.modal.slowmodeOff',
  'channelSidebar.modal.slowmodeSeconds',
  'channelSidebar.modal.slowmodeMinutes',
  'channelSidebar.modal.slowmodeHours',
]);

const keyList = keyListText.split('\n').filter((line) => line.trim() !== '');
const families = [...new Set(keyList.map(familyOf))];

function familyOf(key: string): string {
  return key.slice(0, key.indexOf('.'));
}

function keysOf(table: DictionaryPart, family: string): string[] {
  return Object.keys(table)
    .filter((key) => familyOf(key) === family)
    .sort();
}

/** The value names an entry reads: `{name}` placeholders of a text, property reads of a function. */
function valueNames(entry: DictionaryEntry): string[] {
  if (typeof entry === 'string') {
    return [...new Set([...entry.matchAll(/\{(\w+)\}/g)].map((match) => match[1] ?? ''))].sort();
  }
  const read = new Set<string>();
  const recorder = new Proxy<TranslationValues>(
    {},
    {
      get(_target, name) {
        if (typeof name === 'string') read.add(name);
        return typeof name === 'string' ? `‹${name}›` : undefined;
      },
    },
  );
  entry(recorder);
  return [...read].sort();
}

function render(entry: DictionaryEntry, values: TranslationValues): string {
  return typeof entry === 'string' ? entry : entry(values);
}

it('the key list has no duplicates', () => {
  expect(new Set(keyList).size).toBe(keyList.length);
});

describe.each(families)('the %s family', (family) => {
  const expected = keyList.filter((key) => familyOf(key) === family).sort();

  it('holds exactly the listed keys in both tables', () => {
    expect(keysOf(tr, family)).toEqual(expected);
    expect(keysOf(en, family)).toEqual(expected.filter((key) => !TURKISH_ONLY.has(key)));
  });

  it('uses the same kind of entry and the same values in both languages', () => {
    const mismatches = expected
      .filter((key) => key in en && key in tr)
      .flatMap((key) => {
        const english = (en as DictionaryPart)[key]!;
        const turkish = (tr as DictionaryPart)[key]!;
        if (typeof english !== typeof turkish)
          return [`${key}: text in one language, function in the other`];
        const [a, b] = [valueNames(english), valueNames(turkish)];
        return a.join() === b.join() ? [] : [`${key}: en {${a.join()}} / tr {${b.join()}}`];
      });
    expect(mismatches).toEqual([]);
  });

  it('has no empty text, with or without values', () => {
    const empty = [en, tr].flatMap((table: DictionaryPart) =>
      Object.entries(table)
        .filter(([key]) => familyOf(key) === family)
        .filter(([, entry]) => {
          const names = valueNames(entry);
          const sample = Object.fromEntries(names.map((name) => [name, 3]));
          return render(entry, {}).trim() === '' || render(entry, sample).trim() === '';
        })
        .map(([key]) => key),
    );
    expect(empty).toEqual([]);
  });
});
