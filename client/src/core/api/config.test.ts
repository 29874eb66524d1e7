import { afterEach, describe, expect, it } from 'vitest';
import { buildInfo } from '../buildInfo';
import { installDesktopHost, removeDesktopHost } from '../host/fakeBridge.testkit';
import { apiBase, chooseServiceOrigin, hubUrl, webOrigin } from './config';

const BUILD = 'https://chat.example.com';

describe('the service origin', () => {
  afterEach(() => {
    removeDesktopHost();
  });

  it.each([
    [
      'a browser page calls the service that served it',
      false,
      false,
      'http://127.0.0.1:5091',
      'http://127.0.0.1:5091',
    ],
    [
      'a build that pinned the browser page keeps its origin',
      false,
      true,
      'http://127.0.0.1:5091',
      BUILD,
    ],
    ['the desktop page calls the build-time origin', true, false, 'https://localhost:5173', BUILD],
    ['a page not served over the web falls back to the build', false, false, 'null', BUILD],
    ['the desktop asset scheme', true, false, 'parlune-app://localhost', BUILD],
  ])('%s', (_, desktop, browserUsesBuildOrigin, pageOrigin, expected) => {
    expect(
      chooseServiceOrigin({ buildOrigin: BUILD, browserUsesBuildOrigin, desktop, pageOrigin }),
    ).toBe(expected);
  });

  it('builds every service URL from the chosen origin', () => {
    expect([apiBase(), hubUrl(), webOrigin()]).toEqual([
      `${window.location.origin}/api`,
      `${window.location.origin}/hubs/chat`,
      window.location.origin,
    ]);
    installDesktopHost();
    expect(apiBase()).toBe(`${buildInfo.serviceOrigin}/api`);
  });
});
