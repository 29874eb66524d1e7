import type { DictionaryPart } from '../types';

export const presence = {
  'presence.dnd': 'Meşgul',
  'presence.idle': 'Dışarıda',
  'presence.offline': 'Çevrim dışı',
  'presence.online': 'Çevrim içi',
  'presence.error.updateFailed': 'Durum güncellenemedi.',
} satisfies DictionaryPart;
