import { describe, expect, it } from 'vitest';
import { quoteText, splitContent } from './contentRule';
import type { ContentSegment } from './contentRule';

const USER = '0b6a1c2e-3f40-4a5b-8c6d-7e8f90a1b2c3';
const ROLE = 'ffffffff-0000-4000-8000-000000000001';

const text = (value: string): ContentSegment => ({ kind: 'text', text: value });
const link = (url: string): ContentSegment => ({ kind: 'link', url });

describe('splitContent', () => {
  it.each<[string, string, ContentSegment[]]>([
    ['plain text stays one piece', 'just words', [text('just words')]],
    [
      'user and role mentions between text',
      `hi <@${USER}> and <@&${ROLE}>!`,
      [
        text('hi '),
        { kind: 'userMention', userId: USER, token: `<@${USER}>` },
        text(' and '),
        { kind: 'roleMention', roleId: ROLE, token: `<@&${ROLE}>` },
        text('!'),
      ],
    ],
    ['a token with 35 characters is text', `<@${USER.slice(1)}>`, [text(`<@${USER.slice(1)}>`)]],
    [
      'a token with a non-hex character is text',
      `<@${USER.replace('b', 'g')}>`,
      [text(`<@${USER.replace('b', 'g')}>`)],
    ],
    [
      'sentence punctuation after an address stays text',
      'see https://example.com/a?!.',
      [text('see '), link('https://example.com/a'), text('?!.')],
    ],
    [
      'a closing parenthesis of the sentence stays text, one of the address does not',
      '(docs: https://en.example.org/wiki/Tide_(sea)).',
      [text('(docs: '), link('https://en.example.org/wiki/Tide_(sea)'), text(').')],
    ],
    [
      'punctuation inside the parenthesis is stripped too',
      '(see http://example.com/a.)',
      [text('(see '), link('http://example.com/a'), text('.)')],
    ],
    ['the scheme is case-insensitive', 'HTTPS://Example.com', [link('HTTPS://Example.com')]],
    ['an address ends at "<"', 'https://a.example<b', [link('https://a.example'), text('<b')]],
    [
      'an address glued to a word is not a link',
      'xhttps://example.com',
      [text('xhttps://example.com')],
    ],
    [
      'an address that does not parse stays text',
      'go to http://[::1 now',
      [text('go to http://[::1 now')],
    ],
    [
      'other schemes stay text',
      'ftp://example.com javascript:alert(1)',
      [text('ftp://example.com javascript:alert(1)')],
    ],
    [
      'broadcasts in any case, set off from words',
      '@Everyone look, @here.',
      [
        { kind: 'broadcast', target: 'everyone', text: '@Everyone' },
        text(' look, '),
        { kind: 'broadcast', target: 'here', text: '@here' },
        text('.'),
      ],
    ],
    [
      'a broadcast inside a word, an address or after "@" is text',
      'mail@here @@everyone @heretic https://x.example/@here',
      [text('mail@here @@everyone @heretic '), link('https://x.example/@here')],
    ],
  ])('%s', (_name, content, expected) => {
    expect(splitContent(content)).toEqual(expected);
  });

  it('leaves mention tokens as written when mentions are off, but still finds links and broadcasts', () => {
    expect(splitContent(`<@${USER}> https://example.com @here`, { mentions: false })).toEqual([
      text(`<@${USER}> `),
      link('https://example.com'),
      text(' '),
      { kind: 'broadcast', target: 'here', text: '@here' },
    ]);
  });

  it('loses no character: the pieces put together give the content back', () => {
    const content = `a <@${USER}> (https://example.com/x_(y))), @everyone! <@&${ROLE}>`;
    const rebuilt = splitContent(content)
      .map((segment) => {
        if (segment.kind === 'text' || segment.kind === 'broadcast') return segment.text;
        if (segment.kind === 'link') return segment.url;
        return segment.token;
      })
      .join('');
    expect(rebuilt).toBe(content);
  });
});

describe('quoteText', () => {
  const labelOf = (mention: { kind: string }) => (mention.kind === 'userMention' ? 'Ayla' : 'Mods');

  it('reads mentions as "@" + label and collapses whitespace', () => {
    expect(quoteText(`  hey <@${USER}>,\n\n\tping <@&${ROLE}>  `, labelOf)).toBe(
      'hey @Ayla, ping @Mods',
    );
  });

  it('keeps tokens as written without a label source', () => {
    expect(quoteText(`hey <@${USER}>`, null)).toBe(`hey <@${USER}>`);
  });

  it('cuts to 72 characters, counting an emoji as one', () => {
    expect(quoteText('a'.repeat(100), null)).toBe('a'.repeat(72));
    expect(quoteText('a'.repeat(72), null)).toBe('a'.repeat(72));
    const cut = quoteText('🌊'.repeat(80), null);
    expect(Array.from(cut)).toHaveLength(72);
    expect(cut).toBe('🌊'.repeat(72));
  });
});
