import type { DictionaryPart } from '../types';

export const externalLink = {} satisfies DictionaryPart;
