import type { DictionaryPart } from '../types';

export const channelSidebar = {} satisfies DictionaryPart;
