import type { DictionaryPart } from '../types';

export const signalr = {} satisfies DictionaryPart;
