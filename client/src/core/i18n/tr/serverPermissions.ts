import type { DictionaryPart } from '../types';

export const serverPermissions = {} satisfies DictionaryPart;
