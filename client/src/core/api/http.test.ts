import { describe, expect, it } from 'vitest';
import { path } from './http';

describe('path', () => {
  it('keeps every inserted value inside its own segment', () => {
    expect(path`/invites/${'a/b?c#d'}/join`).toBe('/invites/a%2Fb%3Fc%23d/join');
    expect(path`/servers/${'../users/me'}`).toBe('/servers/..%2Fusers%2Fme');
  });

  it.each(['', '.', '..'])('refuses %j, which a URL parser would resolve away', (value) => {
    expect(() => path`/servers/${value}/channels`).toThrow('not a usable path parameter');
  });
});
