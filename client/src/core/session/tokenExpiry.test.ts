import { describe, expect, it } from 'vitest';
import { isTokenExpiring, readTokenExpiry } from './tokenExpiry';

function base64Url(text: string): string {
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function jwt(payload: string): string {
  return `${base64Url('{"alg":"HS256"}')}.${base64Url(payload)}.signature`;
}

describe('readTokenExpiry', () => {
  it.each([
    ['a numeric exp', jwt('{"exp":1700000000,"sub":"1"}'), 1700000000],
    // "?>?" encodes to characters that need the url-safe alphabet ("Pz4_").
    ['a payload that uses - and _', jwt('{"exp":1700000123,"n":"?>?"}'), 1700000123],
    ['a payload whose length needs padding', jwt('{"exp":1}'), 1],
    ['no exp', jwt('{"sub":"1"}'), null],
    ['a text exp', jwt('{"exp":"1700000000"}'), null],
    ['a middle part that is not JSON', jwt('not json'), null],
    ['a middle part that is not base64url', 'a.b*c.d', null],
    ['two parts only', `x.${base64Url('{"exp":1}')}`, null],
    ['an empty text', '', null],
  ])('%s', (_case, token, expected) => {
    expect(readTokenExpiry(token)).toBe(expected);
  });
});

describe('isTokenExpiring', () => {
  const now = 1_000_000;

  it.each([
    ['runs out after the margin', now + 61, 60, false],
    ['runs out exactly at the margin', now + 60, 60, true],
    ['already expired', now - 5, 60, true],
    ['margin 0, still valid', now + 1, 0, false],
  ])('%s', (_case, exp, margin, expected) => {
    expect(isTokenExpiring(jwt(`{"exp":${String(exp)}}`), margin, now)).toBe(expected);
  });

  it('never counts an unreadable token as expiring', () => {
    expect(isTokenExpiring('not-a-jwt', 60, now)).toBe(false);
  });
});
