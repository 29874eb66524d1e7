import type { DictionaryPart } from '../types';

export const chat = {} satisfies DictionaryPart;
