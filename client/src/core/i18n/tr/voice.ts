import type { DictionaryPart } from '../types';

export const voice = {} satisfies DictionaryPart;
