import type { DictionaryPart } from '../types';

export const inviteModal = {} satisfies DictionaryPart;
