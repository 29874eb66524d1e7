import type { DictionaryPart } from '../types';

export const empty = {
  'empty.addServer': 'Add server',
  'empty.body':
    'Create a new server or join an existing community with an invite code to get the flow started.',
  'empty.kicker': 'Mission deck',
  'empty.title': 'You do not have a workspace yet',
} satisfies DictionaryPart;
