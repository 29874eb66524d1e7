import type { DictionaryPart } from '../types';

export const externalLink = {
  'externalLink.error.openFailed': 'Bağlantı açılamadı.',
  'externalLink.modal.body':
    'Bu bağlantı seni uygulama dışındaki bir siteye götürecek. Gitmeden önce adresi kontrol etmen iyi olur.',
  'externalLink.modal.defaultTitle': 'Harici bağlantı',
  'externalLink.modal.kicker': 'Harici bağlantı',
  'externalLink.modal.open': 'Bağlantıyı aç',
  'externalLink.modal.opening': 'Açılıyor...',
  'externalLink.modal.title': 'Parlune dışına çıkıyorsun',
} satisfies DictionaryPart;
