import type { DictionaryPart } from '../types';

export const app = {} satisfies DictionaryPart;
