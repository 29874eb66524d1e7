import type { DictionaryPart } from '../types';

export const profile = {} satisfies DictionaryPart;
