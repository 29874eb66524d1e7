import type { DictionaryPart } from '../types';

export const presence = {} satisfies DictionaryPart;
