import type { DictionaryPart } from '../types';

export const serverSettings = {} satisfies DictionaryPart;
