import type { DictionaryPart } from '../types';

export const empty = {
  'empty.addServer': 'Sunucu ekle',
  'empty.body':
    'Yeni bir sunucu oluştur ya da davet koduyla mevcut bir topluluğa katılarak akışı başlat.',
  'empty.kicker': 'Mission deck',
  'empty.title': 'Henüz bir çalışma alanın yok',
} satisfies DictionaryPart;
