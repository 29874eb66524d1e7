import type { DictionaryPart } from '../types';

export const invite = {
  'invite.error.prepareFailed': 'Davet hazırlanamadı.',
  'invite.locale.preference': 'Davet bağlantıları seçili uygulama dilini kullanır.',
} satisfies DictionaryPart;
