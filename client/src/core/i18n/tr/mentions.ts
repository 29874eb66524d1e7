import type { DictionaryPart } from '../types';

export const mentions = {} satisfies DictionaryPart;
