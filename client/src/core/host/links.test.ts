import { afterEach, describe, expect, it, vi } from 'vitest';
import { installDesktopHost, removeDesktopHost } from './fakeBridge.testkit';
import { describeExternalLink, isOpenableUrl, LINK_SCHEME_REFUSED, openExternalUrl } from './links';

afterEach(() => {
  removeDesktopHost();
});

describe('openable addresses', () => {
  const cases: [string, boolean][] = [
    ['https://example.com', true],
    ['http://127.0.0.1:5080/a?b=c#d', true],
    ['HTTPS://EXAMPLE.COM/', true],
    ['ftp://files.example.com/a.txt', false],
    ['mailto:someone@example.com', false],
    ['javascript:alert(1)', false],
    ['parlune://invite/abc', false],
    ['file:///etc/passwd', false],
    ['example.com', false],
    ['/relative/path', false],
    ['', false],
    ['http://', false],
  ];

  it.each(cases)('%s → %s', (address, openable) => {
    expect(isOpenableUrl(address)).toBe(openable);
  });
});

describe('requesting a link', () => {
  const cases: [string, string | null | undefined, ReturnType<typeof describeExternalLink>][] = [
    [
      'https://www.example.com/docs',
      'Docs',
      { url: 'https://www.example.com/docs', title: 'Docs', host: 'example.com' },
    ],
    [
      'https://WWW.Example.com/Path',
      undefined,
      { url: 'https://WWW.Example.com/Path', title: null, host: 'example.com' },
    ],
    [
      'http://Www.example.org',
      '  spaced title \n',
      { url: 'http://Www.example.org', title: 'spaced title', host: 'example.org' },
    ],
    [
      'https://www.www.example.com',
      '   ',
      { url: 'https://www.www.example.com', title: null, host: 'www.example.com' },
    ],
    [
      'https://wwwexample.com',
      null,
      { url: 'https://wwwexample.com', title: null, host: 'wwwexample.com' },
    ],
    [
      'https://sub.www.example.com/',
      '',
      { url: 'https://sub.www.example.com/', title: null, host: 'sub.www.example.com' },
    ],
    ['ftp://www.example.com/file', 'Files', null],
    ['mailto:a@example.com', 'Mail', null],
    ['not a url', 'Title', null],
  ];

  it.each(cases)('%s with title %j', (address, title, expected) => {
    expect(describeExternalLink(address, title)).toEqual(expected);
  });
});

describe('opening a link', () => {
  const refused = ['ftp://files.example.com/a', 'mailto:a@example.com', 'nonsense', ''];

  it.each(refused)('refuses %j in a browser without opening anything', async (address) => {
    const open = vi.spyOn(window, 'open');
    await expect(openExternalUrl(address)).rejects.toThrow(new Error(LINK_SCHEME_REFUSED));
    expect(open).not.toHaveBeenCalled();
  });

  it.each(refused)('refuses %j in the desktop app without asking the host', async (address) => {
    const bridge = installDesktopHost();
    await expect(openExternalUrl(address)).rejects.toThrow(new Error(LINK_SCHEME_REFUSED));
    expect(bridge.calls).toEqual([]);
  });

  it('keeps a capitalised WWW. in the address it opens', async () => {
    const bridge = installDesktopHost();
    await openExternalUrl('https://WWW.Example.com/a');
    expect(bridge.calls).toEqual([
      { name: 'open_external_url', args: { url: 'https://WWW.Example.com/a' } },
    ]);
  });
});
