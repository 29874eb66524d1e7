import type { DictionaryPart } from '../types';

export const moderation = {} satisfies DictionaryPart;
