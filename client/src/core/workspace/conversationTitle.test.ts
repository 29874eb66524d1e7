import { describe, expect, it } from 'vitest';
import { aConversationMember } from '../../messaging/conversations/conversation.testkit';
import { aSummary } from '../stores/fixtures.testkit';
import { conversationTitle } from './conversationTitle';

const FALLBACKS = { direct: 'Direct conversation', group: 'Group conversation' };

const me = aConversationMember('me', { displayName: 'Ada' });
const [bo, cy, di] = [
  aConversationMember('bo', { displayName: 'Bo' }),
  aConversationMember('cy', { displayName: 'Cy' }),
  aConversationMember('di', { displayName: 'Di' }),
];

describe('conversation title', () => {
  it.each([
    ['a trimmed name first', { type: 'group', name: '  Crew ', members: [me, bo] }, 'Crew'],
    ['a blank name is no name', { type: 'direct', name: '   ', members: [me, bo] }, 'Bo'],
    ['direct: the first member who is not the user', { members: [me, bo, cy] }, 'Bo'],
    ['direct: the user when alone', { members: [me] }, 'Ada'],
    ['direct: nobody to name it after', { members: [] }, 'Direct conversation'],
    [
      'direct: a blank display name',
      { members: [me, aConversationMember('x', { displayName: ' ' })] },
      'Direct conversation',
    ],
    ['group: the first three members', { type: 'group', members: [me, bo, cy, di] }, 'Ada, Bo, Cy'],
    ['group: nobody', { type: 'group', members: [] }, 'Group conversation'],
  ] as const)('%s', (_, fields, title) => {
    const summary = aSummary({ id: 'c1', ...fields, members: [...fields.members] });
    expect(conversationTitle(summary, 'me', FALLBACKS)).toBe(title);
  });
});
