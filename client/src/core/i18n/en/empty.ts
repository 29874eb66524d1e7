import type { DictionaryPart } from '../types';

export const empty = {} satisfies DictionaryPart;
