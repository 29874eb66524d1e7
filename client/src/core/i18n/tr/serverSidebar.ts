import type { DictionaryPart } from '../types';

export const serverSidebar = {
  'serverSidebar.addServer': 'Sunucu ekle',
  'serverSidebar.dockLabel': 'Sunucu seç',
  'serverSidebar.homeAria': 'Parlune ana alanı',
  'serverSidebar.menu.delete': 'Sunucuyu sil',
  'serverSidebar.menu.leave': 'Sunucudan ayrıl',
  'serverSidebar.menu.settings': 'Sunucu ayarları',
} satisfies DictionaryPart;
