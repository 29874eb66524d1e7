import type { DictionaryPart } from '../types';

export const invite = {
  'invite.error.prepareFailed': 'Could not prepare the invite.',
  'invite.locale.preference': 'Invite links use the selected app language.',
} satisfies DictionaryPart;
