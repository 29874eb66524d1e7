import type { DictionaryPart } from '../types';

export const quickSwitcher = {
  'quickSwitcher.close': 'kapat',
  'quickSwitcher.directDmDetail': 'Direkt mesaj',
  'quickSwitcher.empty': 'Sonuç bulunamadı.',
  'quickSwitcher.groupDmDetail': '{count} üyeli grup',
  'quickSwitcher.navigate': 'gez',
  'quickSwitcher.open': 'aç',
  'quickSwitcher.placeholder': 'Sunucu, kanal veya sohbet ara…',
  'quickSwitcher.unknown': 'Adsız sohbet',
  'quickSwitcher.kind.channel': 'Kanal',
  'quickSwitcher.kind.conversation': 'Sohbet',
  'quickSwitcher.kind.server': 'Sunucu',
} satisfies DictionaryPart;
