import type { DictionaryPart } from '../types';

export const notifications = {} satisfies DictionaryPart;
