import type { DictionaryPart } from '../types';

export const login = {} satisfies DictionaryPart;
