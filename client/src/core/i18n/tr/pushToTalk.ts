import type { DictionaryPart } from '../types';

export const pushToTalk = {
  'pushToTalk.captureCancelled': 'Kısayol kaydı iptal edildi.',
  'pushToTalk.desktopOnly': 'Sistem genelinde bas-konuş yalnızca masaüstü uygulamasında çalışır.',
  'pushToTalk.primaryKeyRequired': 'Ctrl, Alt, Shift veya Cmd dışında bir tuş daha ekle.',
  'pushToTalk.registerFailed':
    'Kısayol kaydedilemedi. Başka bir uygulama onu zaten kullanıyor olabilir.',
  'pushToTalk.shortcutRequired': 'Bas-konuş için bir kısayol belirle.',
  'pushToTalk.unassigned': 'Atanmadı',
  'pushToTalk.unsupportedKey': 'Bu tuş kısayolda kullanılamaz.',
} satisfies DictionaryPart;
