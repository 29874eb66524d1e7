import type { DictionaryPart } from '../types';

export const mentions = {
  'mentions.labelFallback': 'mention',
  'mentions.roleFallback': 'role',
  'mentions.roleTypeLabel': 'Role',
  'mentions.section.roles': 'Roles',
  'mentions.section.users': 'Members',
} satisfies DictionaryPart;
