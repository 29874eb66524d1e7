import type { DictionaryPart } from '../types';

export const mentions = {
  'mentions.labelFallback': 'etiket',
  'mentions.roleFallback': 'rol',
  'mentions.roleTypeLabel': 'Rol',
  'mentions.section.roles': 'Roller',
  'mentions.section.users': 'Üyeler',
} satisfies DictionaryPart;
