import type { DictionaryPart } from '../types';

export const quickSwitcher = {
  'quickSwitcher.close': 'close',
  'quickSwitcher.directDmDetail': 'Direct message',
  'quickSwitcher.empty': 'No results.',
  'quickSwitcher.groupDmDetail': 'Group with {count} members',
  'quickSwitcher.navigate': 'navigate',
  'quickSwitcher.open': 'open',
  'quickSwitcher.placeholder': 'Search servers, channels, conversations…',
  'quickSwitcher.unknown': 'Untitled conversation',
  'quickSwitcher.kind.channel': 'Channel',
  'quickSwitcher.kind.conversation': 'Conversation',
  'quickSwitcher.kind.server': 'Server',
} satisfies DictionaryPart;
