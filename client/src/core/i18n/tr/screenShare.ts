import type { DictionaryPart } from '../types';

export const screenShare = {} satisfies DictionaryPart;
