import type { DictionaryPart } from '../types';

export const createServer = {
  'createServer.error.generic': 'Sunucu oluşturulamadı.',
  'createServer.error.invalidInvite': 'Bu davet kodu geçersiz.',
  'createServer.modal.createBody':
    'Topluluğuna bir ad ver. Ayrıntıları daha sonra sunucu ayarlarından değiştirebilirsin.',
  'createServer.modal.createKicker': 'Yeni sunucu',
  'createServer.modal.createSubmit': 'Sunucu oluştur',
  'createServer.modal.createTitle': 'Sunucunu oluştur',
  'createServer.modal.joinBody':
    'Mevcut bir topluluğa katılmak için davet kodunu ya da bağlantısını gir.',
  'createServer.modal.joinCodeLabel': 'Davet kodu veya bağlantısı',
  'createServer.modal.joinCodePlaceholder':
    'Kodu ya da bir parlune://invite/... bağlantısını yapıştır',
  'createServer.modal.joinKicker': 'Davet',
  'createServer.modal.joinSubmit': 'Sunucuya katıl',
  'createServer.modal.joinTitle': 'Bir sunucuya katıl',
  'createServer.modal.nameLabel': 'Sunucu adı',
  'createServer.modal.namePlaceholder': 'Topluluğum',
  'createServer.modal.tabCreate': 'Oluştur',
  'createServer.modal.tabJoin': 'Katıl',
  'createServer.modal.validating': 'Kontrol ediliyor...',
} satisfies DictionaryPart;
