import { describe, expect, it } from 'vitest';
import { parseConfigEnv, resolveClientBuildConfig } from './buildConfig';

const FILE = `# comment
PARLUNE_PROFILE=development

PARLUNE_SERVICE_ORIGIN=http://127.0.0.1:5080
PARLUNE_BROWSER_USES_SERVICE_ORIGIN=OFF
PARLUNE_UPDATE_PUBLIC_KEY=
QUOTED="a=b"
`;

describe('build configuration', () => {
  it('reads KEY=VALUE lines and skips comments and blank lines', () => {
    expect(Object.fromEntries(parseConfigEnv(FILE))).toEqual({
      PARLUNE_PROFILE: 'development',
      PARLUNE_SERVICE_ORIGIN: 'http://127.0.0.1:5080',
      PARLUNE_BROWSER_USES_SERVICE_ORIGIN: 'OFF',
      PARLUNE_UPDATE_PUBLIC_KEY: '',
      QUOTED: 'a=b',
    });
  });

  const cases: [string, Record<string, string>, unknown][] = [
    [
      'the file alone',
      {},
      {
        serviceOrigin: 'http://127.0.0.1:5080',
        browserUsesServiceOrigin: false,
        profile: 'development',
        version: '0.1.6',
      },
    ],
    [
      'environment overrides',
      {
        PARLUNE_PROFILE: 'production',
        PARLUNE_SERVICE_ORIGIN: 'https://chat.example.com/',
        PARLUNE_BROWSER_USES_SERVICE_ORIGIN: 'on',
      },
      {
        serviceOrigin: 'https://chat.example.com',
        browserUsesServiceOrigin: true,
        profile: 'production',
        version: '0.1.6',
      },
    ],
    [
      'a switch that is neither ON nor OFF',
      { PARLUNE_BROWSER_USES_SERVICE_ORIGIN: 'yes' },
      /ON or OFF/,
    ],
    ['an unknown profile', { PARLUNE_PROFILE: 'staging' }, /PARLUNE_PROFILE/],
    [
      'an origin with a path',
      { PARLUNE_SERVICE_ORIGIN: 'https://x.example/api' },
      /without a path/,
    ],
    ['a non-web origin', { PARLUNE_SERVICE_ORIGIN: 'ftp://x.example' }, /http or https/],
    ['an origin that is not a URL', { PARLUNE_SERVICE_ORIGIN: 'localhost' }, /absolute URL/],
  ];

  it.each(cases)('%s', (_, env, expected) => {
    const resolve = () => resolveClientBuildConfig(FILE, env, '0.1.6');
    if (expected instanceof RegExp) expect(resolve).toThrow(expected);
    else expect(resolve()).toEqual(expected);
  });
});
