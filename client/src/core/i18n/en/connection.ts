import type { DictionaryPart } from '../types';

export const connection = {} satisfies DictionaryPart;
