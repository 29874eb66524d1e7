import { describe, expect, it } from 'vitest';
import { inviteCodeOf } from './inviteToken';

describe('invite token', () => {
  it.each([
    ['the code after the prefix', 'parlune-invite:abc123', 'abc123'],
    ['white space around the content', '  parlune-invite:abc123 \n', 'abc123'],
    ['white space around the code', 'parlune-invite:  abc123  ', 'abc123'],
    ['no code after the prefix', 'parlune-invite:', null],
    ['only white space after the prefix', 'parlune-invite:   ', null],
    ['text before the prefix', 'see parlune-invite:abc123', null],
    ['another case of the prefix', 'Parlune-Invite:abc123', null],
    ['plain text', 'hello', null],
  ])('%s', (_case, content, code) => {
    expect(inviteCodeOf(content)).toBe(code);
  });
});
