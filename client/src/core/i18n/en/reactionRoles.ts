import type { DictionaryPart } from '../types';

export const reactionRoles = {} satisfies DictionaryPart;
