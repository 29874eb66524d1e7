import type { DictionaryPart } from '../types';

export const presence = {
  'presence.dnd': 'Do not disturb',
  'presence.idle': 'Away',
  'presence.offline': 'Offline',
  'presence.online': 'Online',
  'presence.error.updateFailed': 'Status could not be updated.',
} satisfies DictionaryPart;
