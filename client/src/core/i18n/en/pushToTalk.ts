import type { DictionaryPart } from '../types';

export const pushToTalk = {} satisfies DictionaryPart;
