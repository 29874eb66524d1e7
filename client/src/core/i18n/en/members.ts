import type { DictionaryPart } from '../types';

export const members = {} satisfies DictionaryPart;
