import type { DictionaryPart } from '../types';

export const serverPermissions = {
  'serverPermissions.addReactions.description': 'Mesajlara emoji tepkisi ekler.',
  'serverPermissions.addReactions.label': 'Tepki ver',
  'serverPermissions.administrator.description':
    'Tüm sunucu işlemlerinin kilidini açar, ancak rol hiyerarşisine yine de uyar.',
  'serverPermissions.administrator.label': 'Yönetici',
  'serverPermissions.banMembers.description': 'Üyeleri sunucudan yasaklar ve yasakları kaldırır.',
  'serverPermissions.banMembers.label': 'Sunucuda yasakla',
  'serverPermissions.connect.description': 'Ses kanallarına katılır.',
  'serverPermissions.connect.label': 'Kanala bağlan',
  'serverPermissions.createChannels.description': 'Yeni kanallar ve kategoriler oluşturur.',
  'serverPermissions.createChannels.label': 'Kanal oluştur',
  'serverPermissions.createInvites.description':
    '24 saatlik davet bağlantıları oluşturur ve üye menülerinden kişileri sunucuya davet eder.',
  'serverPermissions.createInvites.label': 'Davet oluştur',
  'serverPermissions.deleteChannels.description': 'Kanalları ve kategorileri siler.',
  'serverPermissions.deleteChannels.label': 'Kanal sil',
  'serverPermissions.editChannels.description':
    'Kanalları ve kategorileri, izin kurallarıyla birlikte düzenler.',
  'serverPermissions.editChannels.label': 'Kanal düzenle',
  'serverPermissions.kickMembers.description':
    'Üyeleri sunucudan çıkarır. Yeni bir davetle geri dönebilirler.',
  'serverPermissions.kickMembers.label': 'Sunucudan at',
  'serverPermissions.manageChannelOrder.description':
    'Kanalları ve kategorileri sürükleyerek yeniden sıralar.',
  'serverPermissions.manageChannelOrder.label': 'Kanal sırası',
  'serverPermissions.manageCustomEmoji.description':
    'Sunucunun özel emojilerini yükler, yeniden adlandırır ve siler.',
  'serverPermissions.manageCustomEmoji.label': 'Emojileri yönet',
  'serverPermissions.manageInvites.description':
    'Geçmiş davetleri görür ve siler, kalıcı davet seçeneklerinin kilidini açar. Tek başına davet oluşturma yetkisi vermez.',
  'serverPermissions.manageInvites.label': 'Davetleri yönet',
  'serverPermissions.manageMessages.description':
    'Kanallardaki mesajları sabitler ve sabitlemelerini kaldırır.',
  'serverPermissions.manageMessages.label': 'Mesajları yönet',
  'serverPermissions.manageReactions.description':
    'Diğer üyelerin mesajlara bıraktığı tepkileri kaldırır.',
  'serverPermissions.manageReactions.label': 'Tepkileri yönet',
  'serverPermissions.manageRoles.description':
    'Kendi rolünün altındaki rolleri oluşturur, düzenler, sıralar ve üyelere atar.',
  'serverPermissions.manageRoles.label': 'Rolleri yönet',
  'serverPermissions.manageServerSettings.description':
    'Sunucunun adını, simgesini, arka planını ve özel davet kodunu değiştirir.',
  'serverPermissions.manageServerSettings.label': 'Sunucu ayarları',
  'serverPermissions.mentionEveryone.description':
    '@everyone etiketiyle tüm üyelere bildirim gönderir.',
  'serverPermissions.mentionEveryone.label': 'Herkesi etiketle',
  'serverPermissions.moveMembers.description': 'Üyeleri bir ses kanalından diğerine taşır.',
  'serverPermissions.moveMembers.label': 'Üyeleri taşı',
  'serverPermissions.muteMembers.description': 'Üyeleri sunucunun tüm ses kanallarında susturur.',
  'serverPermissions.muteMembers.label': 'Sunucuda sustur',
  'serverPermissions.readMessageHistory.description': 'Kanalın önceki mesajlarını okur.',
  'serverPermissions.readMessageHistory.label': 'Geçmişi oku',
  'serverPermissions.sendMessages.description': 'Metin kanallarına mesaj gönderir.',
  'serverPermissions.sendMessages.label': 'Mesaj gönder',
  'serverPermissions.speak.description': 'Ses kanallarında konuşur.',
  'serverPermissions.speak.label': 'Konuş',
  'serverPermissions.stream.description': 'Ses kanallarında ekran ya da kamera paylaşır.',
  'serverPermissions.stream.label': 'Yayın aç',
  'serverPermissions.timeoutMembers.description':
    'Üyelerin mesaj göndermesini ve sese katılmasını geçici olarak engeller.',
  'serverPermissions.timeoutMembers.label': 'Zaman aşımı uygula',
  'serverPermissions.useExternalEmoji.description': 'Diğer sunucuların özel emojilerini kullanır.',
  'serverPermissions.useExternalEmoji.label': 'Harici emoji kullan',
  'serverPermissions.viewChannel.description': 'Kanalı listede görür ve açar.',
  'serverPermissions.viewChannel.label': 'Kanalı gör',
} satisfies DictionaryPart;
