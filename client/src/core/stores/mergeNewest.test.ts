// Laying a freshly fetched newest page over a list the reader is looking at.
import { describe, expect, it } from 'vitest';
import { aMessage, ids } from './fixtures.testkit';
import { mergeNewest } from './messageLists';

const list = (...names: string[]) => names.map((id) => aMessage({ id }));

describe('mergeNewest', () => {
  it.each([
    [
      'appends what is newer in order',
      ['a', 'b', 'c'],
      ['b', 'c', 'd', 'e'],
      ['a', 'b', 'c', 'd', 'e'],
    ],
    [
      'drops messages deleted inside the fetched span',
      ['a', 'b', 'c', 'd'],
      ['a', 'c', 'd', 'e'],
      ['a', 'c', 'd', 'e'],
    ],
    [
      'keeps older history the page does not reach',
      ['a', 'b', 'c'],
      ['c', 'd'],
      ['a', 'b', 'c', 'd'],
    ],
    [
      'keeps a message the list gained after the request left',
      ['a', 'b', 'z'],
      ['a', 'b', 'c'],
      ['a', 'b', 'c', 'z'],
    ],
    ['changes nothing when nothing happened', ['a', 'b'], ['a', 'b'], ['a', 'b']],
  ])('%s', (_case, existing, newest, expected) => {
    const merged = mergeNewest(list(...existing), list(...newest));
    expect(merged && ids(merged)).toEqual(expected);
  });

  it('takes the fresh copy of a known message', () => {
    const merged = mergeNewest(
      [aMessage({ id: 'a', content: 'old' })],
      [aMessage({ id: 'a', content: 'edited' })],
    );
    expect(merged?.[0]?.content).toBe('edited');
  });

  it('answers null when the page shares no message with the list', () => {
    expect(mergeNewest(list('a', 'b'), list('c', 'd'))).toBeNull();
  });
});
