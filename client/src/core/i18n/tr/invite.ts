import type { DictionaryPart } from '../types';

export const invite = {} satisfies DictionaryPart;
