import { count, text } from '../entryValues';
import type { DictionaryPart } from '../types';

export const typing = {
  'typing.one': (v) => `${text(v.name)} yazıyor...`,
  'typing.two': (v) => `${text(v.first)} ve ${text(v.second)} yazıyor...`,
  'typing.many': (v) => `${count(v.count)} kişi yazıyor...`,
} satisfies DictionaryPart;
