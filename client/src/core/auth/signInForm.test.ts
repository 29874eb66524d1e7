import { describe, expect, it } from 'vitest';
import { EMPTY_FIELDS, validateFields } from './signInForm';

describe('user names a registration accepts', () => {
  it.each([
    ['abc', true],
    ['a.b-c_d9', true],
    ['x'.repeat(32), true],
    ['ab', false],
    ['x'.repeat(33), false],
    ['a..b', false],
    ['a._b', false],
    ['.ab', false],
    ['ab-', false],
    ['ab c', false],
    ['çay', false],
  ])('%s → %s', (username, accepted) => {
    const errors = validateFields('register', { ...EMPTY_FIELDS, username });
    expect(errors.username === undefined).toBe(accepted);
  });
});
