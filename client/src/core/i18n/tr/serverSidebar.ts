import type { DictionaryPart } from '../types';

export const serverSidebar = {} satisfies DictionaryPart;
