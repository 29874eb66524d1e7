import { beforeEach, describe, expect, it } from 'vitest';
import { setLanguagePreference } from '../../core/i18n';
import { aMember, aServer } from '../../core/stores/fixtures.testkit';
import { contactOf, friendContacts, sharedServerLabel, sharedServersOf } from './contacts';
import { aFriend } from './friends.testkit';

beforeEach(() => {
  setLanguagePreference('en');
});

describe('shared-server label', () => {
  it.each([
    [[], 'Ortak sunucu yok'],
    [['Harbor'], 'Harbor'],
    [['Harbor', 'Lagoon'], 'Harbor ve Lagoon'],
    [['Harbor', 'Lagoon', 'Reef'], 'Harbor, Lagoon +1'],
    [['Harbor', 'Lagoon', 'Reef', 'Shoal'], 'Harbor, Lagoon +2'],
  ])('%j reads %s', (names, label) => {
    expect(sharedServerLabel(names.map((name, index) => aServer(`s${index}`, { name })))).toBe(
      label,
    );
  });
});

describe('shared servers', () => {
  const servers = [
    aServer('s1', { name: 'reef' }),
    aServer('s2', { name: 'Harbor' }),
    aServer('s3', { name: 'lagoon' }),
  ];

  it('takes the servers whose loaded member list holds the person, by name', () => {
    const members = { s1: [aMember('ana')], s2: [aMember('ana')], s3: [aMember('bo')] };
    expect(sharedServersOf('ana', servers, members).map((server) => server.name)).toEqual([
      'Harbor',
      'reef',
    ]);
  });

  it('labels a friend in three shared servers with the first two and the rest counted', () => {
    const members = { s1: [aMember('ana')], s2: [aMember('ana')], s3: [aMember('ana')] };
    const [contact] = friendContacts([aFriend('ana')], servers, members);
    expect(contact?.sharedServerLabel).toBe('Harbor, lagoon +1');
  });
});

describe('contacts', () => {
  it('orders friends by presence, then by name', () => {
    const friends = [
      aFriend('a', { displayName: 'zeynep', status: 'offline' }),
      aFriend('b', { displayName: 'Ada', status: 'dnd' }),
      aFriend('c', { displayName: 'mert', status: 'online' }),
      aFriend('d', { displayName: 'Bora', status: 'idle' }),
      aFriend('e', { displayName: 'Cem', status: 'online' }),
      aFriend('f', { displayName: 'ali', status: 'offline' }),
    ];
    expect(friendContacts(friends, [], {}).map((contact) => contact.displayName)).toEqual([
      'Cem',
      'mert',
      'Bora',
      'Ada',
      'ali',
      'zeynep',
    ]);
  });

  it('makes a non-friend the same way, with an unknown status read as offline', () => {
    const contact = contactOf(
      { userId: 'x', username: 'x', displayName: 'X', avatarUrl: null, status: 'busy' },
      undefined,
      [],
    );
    expect(contact).toMatchObject({
      status: 'offline',
      isFriend: false,
      friendsSince: null,
      directConversationId: null,
      sharedServerLabel: 'Ortak sunucu yok',
    });
  });

  it("takes a friend's conversation and presence over the person's", () => {
    const friend = aFriend('ana', { status: 'idle', directConversationId: 'dm1' });
    const contact = contactOf(
      { ...friend, status: 'online', directConversationId: null },
      friend,
      [],
    );
    expect(contact).toMatchObject({ status: 'idle', directConversationId: 'dm1', isFriend: true });
  });
});
