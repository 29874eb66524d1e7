import type { DictionaryPart } from '../types';

export const serverManage = {} satisfies DictionaryPart;
