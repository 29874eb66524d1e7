import type { DictionaryPart } from '../types';

export const signalr = {
  'signalr.voiceMoveFailed': 'Ses kanalı değiştirilemedi.',
  'signalr.voicePingDefaultLabel': 'sesli sohbet',
  'signalr.voicePingInvite': '{actor} seni {label} için sesli sohbete çağırıyor',
} satisfies DictionaryPart;
