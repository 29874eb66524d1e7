import { describe, expect, it } from 'vitest';
import type { Contact, ConversationSummary, Friend } from '../../../core/records';
import { aSummary } from '../../../core/stores/fixtures.testkit';
import { aFriend } from '../../friends/friends.testkit';
import { aDraftContact } from '../conversation.testkit';
import { centreSubject, selectionCorrection } from './conversationSelection';
import type { ConversationSelection } from './conversationSelection';

// "new" has no message and sorts by its later change; "old" has an older message.
const older = aSummary({ id: 'old', lastMessageAt: '2026-01-02T00:00:00Z' });
const newer = aSummary({ id: 'new', updatedAt: '2026-01-03T00:00:00Z' });
const loaded = Object.fromEntries([older, newer].map((summary) => [summary.id, summary]));

const select = (id: string | null): ConversationSelection => ({
  selectedConversationId: id,
  selectedDirectContact: null,
});
const draft = (contact: Contact): ConversationSelection => ({
  selectedConversationId: null,
  selectedDirectContact: contact,
});

describe('selection rules', () => {
  it.each<[string, ConversationSelection, Record<string, ConversationSummary>, Friend[], unknown]>([
    ['nothing selected takes the newest', select(null), loaded, [], 'new'],
    ['a vanished one gives way to the newest', select('gone'), loaded, [], 'new'],
    ['a loaded one stands', select('old'), loaded, [], undefined],
    ['no conversations clear the selection', select('gone'), {}, [], null],
    ['nothing and no conversations stay so', select(null), {}, [], undefined],
    [
      'a draft stands while it has no conversation',
      draft(aDraftContact('bo')),
      loaded,
      [],
      undefined,
    ],
    ['a draft gives way to its conversation', draft(aDraftContact('bo', 'old')), loaded, [], 'old'],
    [
      'a draft follows the id the friends list learnt',
      draft(aDraftContact('bo')),
      loaded,
      [aFriend('bo', { directConversationId: 'old' })],
      'old',
    ],
    [
      'a draft waits until its conversation is loaded',
      draft(aDraftContact('bo')),
      loaded,
      [aFriend('bo', { directConversationId: 'later' })],
      undefined,
    ],
  ])('%s', (_, selection, summaries, friends, expected) => {
    expect(selectionCorrection(selection, summaries, friends)).toBe(expected);
  });
});

describe('what the centre shows', () => {
  it.each<[string, ConversationSelection, string | null]>([
    ['the selected conversation', select('old'), 'conversation old'],
    ['nothing for one not loaded', select('gone'), null],
    ['a draft', draft(aDraftContact('bo')), 'draft bo'],
    ['a draft whose conversation is loaded', draft(aDraftContact('bo', 'new')), 'conversation new'],
    ['nothing', select(null), null],
  ])('%s', (_, selection, expected) => {
    const subject = centreSubject(selection, loaded);
    const shown =
      subject === null
        ? null
        : subject.kind === 'conversation'
          ? `conversation ${subject.summary.id}`
          : `draft ${subject.contact.userId}`;
    expect(shown).toBe(expected);
  });
});
