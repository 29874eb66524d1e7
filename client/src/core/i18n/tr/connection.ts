import type { DictionaryPart } from '../types';

export const connection = {
  'connection.connecting': 'Bağlanıyor...',
  'connection.disconnectedBody':
    'Mesajlar ve gerçek zamanlı durumlar durakladı. Otomatik deneme sürüyor, istersen hemen tekrar bağlanabilirsin.',
  'connection.disconnectedTitle': 'Bağlantı kesildi',
  'connection.reconnect': 'Tekrar bağlan',
  'connection.reconnectingBody':
    'Canlı akış yeniden kuruluyor. Oda, mesaj ve durum verileri geri yükleniyor.',
  'connection.reconnectingTitle': 'Yeniden bağlanılıyor',
} satisfies DictionaryPart;
