import type { DictionaryPart } from '../types';

export const social = {} satisfies DictionaryPart;
