import type { DictionaryPart } from '../types';

export const settings = {} satisfies DictionaryPart;
