import type { DictionaryPart } from '../types';

export const signalr = {
  'signalr.voiceMoveFailed': 'The voice channel could not be changed.',
  'signalr.voicePingDefaultLabel': 'voice chat',
  'signalr.voicePingInvite': '{actor} is inviting you to voice chat for {label}',
} satisfies DictionaryPart;
