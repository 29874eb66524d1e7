import { describe, expect, it } from 'vitest';
import { aParticipant } from '../core/stores/fixtures.testkit';
import { avatarColour, participantLook, rowMarks } from './participantState';
import type { RowMark } from './participantState';

describe('a participant on the stage', () => {
  it.each([
    ['silent', {}, false, 'stateReady', 'noteLineOpen', false],
    ['speaking', { isSpeaking: true }, false, 'stateSpeaking', 'noteLineOpen', true],
    [
      'speaking with the mic off',
      { isSpeaking: true, isMuted: true },
      false,
      'stateMicOff',
      'noteMicOff',
      false,
    ],
    [
      'muted only for this user, speaking',
      { isSpeaking: true },
      true,
      'stateLocallyMuted',
      'noteOnlyYouMuted',
      false,
    ],
    [
      'muted only for this user and mic off',
      { isMuted: true },
      true,
      'stateLocallyMuted',
      'noteOnlyYouMuted',
      false,
    ],
  ])('%s', (_case, fields, locallyMuted, state, note, speaking) => {
    expect(participantLook(aParticipant('u2', fields), locallyMuted)).toEqual({
      speaking,
      state: `voice.view.${state}`,
      note: `voice.view.${note}`,
    });
  });
});

describe('the avatar colour', () => {
  it('follows the string hash of the user id', () => {
    // "a" hashes to 97 (index 1); "ab" to 97 * 31 + 98 = 3105 (index 3).
    expect([avatarColour(''), avatarColour('a'), avatarColour('ab')]).toEqual([
      '#4b8eff',
      '#5a78c9',
      '#6f88c9',
    ]);
  });

  it('stays a palette colour for long ids', () => {
    expect(avatarColour('01JH8Z7X4Q9VY2M3N5P6R7S8T9'.repeat(8))).toMatch(/^#[0-9a-f]{6}$/);
  });
});

describe('the marks after a sidebar row', () => {
  const connected = { connected: true, serverMuted: false, ownDeafened: false };
  it.each<[string, boolean, Partial<typeof connected>, RowMark[]]>([
    ['in another channel', true, { connected: false, serverMuted: true }, []],
    ['muted by a moderator, mic off too', true, { serverMuted: true }, ['serverMuted']],
    ['mic off', true, {}, ['micOff']],
    ['the own row while deafened', true, { ownDeafened: true }, ['micOff', 'selfDeafened']],
    ['nothing to say', false, {}, []],
  ])('%s', (_case, muted, facts, marks) => {
    expect(rowMarks(aParticipant('u2', { isMuted: muted }), { ...connected, ...facts })).toEqual(
      marks,
    );
  });
});
