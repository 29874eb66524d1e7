import { describe, expect, it } from 'vitest';
import { compareText } from '../../core/i18n';
import { aMember } from '../../core/stores/fixtures.testkit';
import { profileTitle, serverNickname } from './profileName';

describe('profile names', () => {
  it.each([
    ['the server nickname', aMember('u2', { nickname: 'Captain' }), 'Ada', 'ada', 'Captain'],
    [
      'the member display name without one',
      aMember('u2', { displayName: 'Ada L.' }),
      'Ada',
      'ada',
      'Ada L.',
    ],
    ['the display name outside a server', undefined, 'Ada', 'ada', 'Ada'],
    ['the user name without a display name', undefined, ' ', 'ada', 'ada'],
    ['nothing when no name is left', undefined, '', '', null],
  ])('the title is %s', (_case, member, displayName, username, title) => {
    expect(profileTitle(member, { displayName, username })).toBe(title);
  });

  it.each([
    ['a different nickname gets the chip', 'Captain', 'Ada', 'Captain'],
    ['case alone is no difference', 'ADA', 'Ada', null],
    ['accents alone are no difference', 'Adà', 'Ada', null],
    ['no nickname, no chip', null, 'Ada', null],
    ['a blank nickname, no chip', '  ', 'Ada', null],
  ])('%s', (_case, nickname, displayName, chip) => {
    const member = aMember('u2', { nickname, displayName });
    expect(serverNickname(member, displayName, compareText)).toBe(chip);
  });
});
