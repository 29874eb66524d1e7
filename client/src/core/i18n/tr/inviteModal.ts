import type { DictionaryPart } from '../types';

export const inviteModal = {
  'inviteModal.chip24h': '24 saat',
  'inviteModal.chipUnlimited': 'Kalıcı',
  'inviteModal.closeWindow': 'Kapat',
  'inviteModal.codeLabel': 'Davet kodu',
  'inviteModal.createOnlyBody':
    'İnsanları davet etmek için bu bağlantıyı paylaş. Bağlantı 24 saat geçerli kalır.',
  'inviteModal.expiryAt': 'Bu bağlantı {value} tarihine kadar geçerli.',
  'inviteModal.expiryUnlimited': 'Bu bağlantının süresi dolmaz.',
  'inviteModal.kicker': 'Davet',
  'inviteModal.linkLabel': 'Davet bağlantısı',
  'inviteModal.manageBody':
    'İnsanları davet etmek için bu bağlantıyı paylaş. İstersen kalıcı da yapabilirsin.',
  'inviteModal.maxUses': '{count} kullanım',
  'inviteModal.noPermission': 'Bu sunucuda davet oluşturma iznin yok.',
  'inviteModal.preparingBody': 'Davet hazırlanıyor...',
  'inviteModal.preparingCode': 'Oluşturuluyor...',
  'inviteModal.preparingLink': 'Bağlantı hazırlanıyor...',
  'inviteModal.toggleBody': 'Kalıcı bağlantının süresi dolmaz. 24 saatlik bağlantı için kapat.',
  'inviteModal.toggleTitle': 'Kalıcı bağlantı',
  'inviteModal.unlimitedUses': 'Sınırsız kullanım',
} satisfies DictionaryPart;
