import type { DictionaryPart } from '../types';

export const pushToTalk = {
  'pushToTalk.captureCancelled': 'Shortcut capture cancelled.',
  'pushToTalk.desktopOnly': 'Global push-to-talk only works in the desktop app.',
  'pushToTalk.primaryKeyRequired': 'Add a key besides Ctrl, Alt, Shift or Cmd.',
  'pushToTalk.registerFailed':
    'The shortcut could not be registered. Another app may already be using it.',
  'pushToTalk.shortcutRequired': 'Set a shortcut to use push to talk.',
  'pushToTalk.unassigned': 'Not set',
  'pushToTalk.unsupportedKey': 'This key cannot be used in a shortcut.',
} satisfies DictionaryPart;
