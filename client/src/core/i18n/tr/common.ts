import type { DictionaryPart } from '../types';

export const common = {} satisfies DictionaryPart;
