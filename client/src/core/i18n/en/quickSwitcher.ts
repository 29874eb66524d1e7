import type { DictionaryPart } from '../types';

export const quickSwitcher = {} satisfies DictionaryPart;
