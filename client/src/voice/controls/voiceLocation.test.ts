import { describe, expect, it } from 'vitest';
import type { ConversationMember } from '../../core/records';
import { aChannel, aServer, aSummary } from '../../core/stores/fixtures.testkit';
import { voiceLocation } from './voiceLocation';

const member = (displayName: string, username = displayName.toLowerCase()) =>
  ({ userId: username, username, displayName }) as ConversationMember;

describe('where the user talks', () => {
  it.each([
    ['a loaded channel', aServer('s1', { name: 'Reef' }), aChannel('v1', 'voice'), 'Reef / v1'],
    ['a channel whose server is not loaded', undefined, aChannel('v1', 'voice'), null],
    ['a server without that channel', aServer('s1'), undefined, null],
  ])('%s', (_case, server, channel, text) => {
    expect(voiceLocation({ scope: 'channel', server, channel }, 'Voice chat')).toBe(text);
  });

  it.each([
    ['a named group', { name: '  Night shift ' }, 'Night shift'],
    [
      'an unnamed group, first three members',
      { name: '  ', members: ['Ada', 'Bob', 'Cy', 'Dee'].map((name) => member(name)) },
      'Ada, Bob, Cy',
    ],
    ['a member without a display name', { members: [member('', 'bob')] }, 'bob'],
    ['nobody known', { members: [] }, 'Voice chat'],
  ])('%s', (_case, fields, text) => {
    const conversation = aSummary({ id: 'd1', name: null, ...fields });
    expect(voiceLocation({ scope: 'conversation', conversation }, 'Voice chat')).toBe(text);
  });

  it('names a call that is not loaded with the fallback', () => {
    expect(voiceLocation({ scope: 'conversation', conversation: undefined }, 'Sesli sohbet')).toBe(
      'Sesli sohbet',
    );
  });
});
