import type { DictionaryPart } from '../types';

export const createServer = {} satisfies DictionaryPart;
