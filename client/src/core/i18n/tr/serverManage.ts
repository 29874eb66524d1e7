import type { DictionaryPart } from '../types';

export const serverManage = {
  'serverManage.action.delete': 'Sunucuyu sil',
  'serverManage.action.leave': 'Sunucudan ayrıl',
  'serverManage.body.delete': 'Bu işlem geri alınamaz. Devam etmek için sunucu adını aynen yaz.',
  'serverManage.body.leave':
    'Sunucudan ayrıldığında kanal erişimini kaybedersin. Daha sonra davet ile geri dönebilirsin.',
  'serverManage.confirmHint': 'Devam etmek için tam olarak {name} yaz.',
  'serverManage.confirmLabel': 'Onay metni',
  'serverManage.kicker': 'Sunucu',
  'serverManage.detail.delete': 'Tüm kanallar, mesajlar ve davetler kalıcı olarak kaldırılır.',
  'serverManage.detail.leave': 'Bu işlem sunucuyu hesabından kaldırır.',
  'serverManage.error.delete': 'Sunucu silinemedi',
  'serverManage.error.leave': 'Sunucudan ayrılınamadı',
  'serverManage.success.delete': 'Sunucu silindi',
  'serverManage.success.leave': 'Sunucudan ayrıldın',
  'serverManage.title.delete': 'Silme onayı',
  'serverManage.title.leave': 'Ayrılma onayı',
} satisfies DictionaryPart;
