import { count, text } from '../entryValues';
import type { DictionaryPart } from '../types';

export const typing = {
  'typing.one': (v) => `${text(v.name)} is typing...`,
  'typing.two': (v) => `${text(v.first)} and ${text(v.second)} are typing...`,
  'typing.many': (v) => `${count(v.count)} people are typing...`,
} satisfies DictionaryPart;
