import type { DictionaryPart } from '../types';

export const connection = {
  'connection.connecting': 'Connecting...',
  'connection.disconnectedBody':
    'Messages and realtime presence are paused. Automatic retries are still running, or you can reconnect now.',
  'connection.disconnectedTitle': 'Connection lost',
  'connection.reconnect': 'Reconnect',
  'connection.reconnectingBody':
    'The live session is being restored. Rooms, messages, and presence data are loading back in.',
  'connection.reconnectingTitle': 'Reconnecting',
} satisfies DictionaryPart;
