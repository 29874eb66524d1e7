import type { DictionaryPart } from '../types';

export const errors = {} satisfies DictionaryPart;
