import { describe, expect, it } from 'vitest';
import { directoryComplete, nextListStep, wantsNextStep } from './memberListSteps';

describe('member list steps', () => {
  it.each([
    ['hidden loaded rows are drawn first', 120, 300, { nextCursor: 'c', loading: false }, 'render'],
    ['then the next page is fetched', 300, 300, { nextCursor: 'c', loading: false }, 'fetch'],
    ['not while a page loads', 300, 300, { nextCursor: 'c', loading: true }, null],
    ['nothing after the last page', 300, 300, { nextCursor: null, loading: false }, null],
    ['nothing before the directory is known', 120, 0, undefined, null],
  ] as const)('%s', (_case, shown, loaded, paging, step) => {
    expect(nextListStep(shown, loaded, paging)).toBe(step);
  });

  it.each([
    ['far from the end', { scrollTop: 0, scrollHeight: 2000, clientHeight: 600 }, false],
    ['within 240 px of the end', { scrollTop: 1160, scrollHeight: 2000, clientHeight: 600 }, true],
    ['241 px from the end', { scrollTop: 1159, scrollHeight: 2000, clientHeight: 600 }, false],
    ['rows not filling the column', { scrollTop: 0, scrollHeight: 640, clientHeight: 600 }, true],
  ])('steps by itself %s: %s', (_case, metrics, expected) => {
    expect(wantsNextStep(metrics)).toBe(expected);
  });

  it.each([
    [{ nextCursor: null, loading: false }, true],
    [{ nextCursor: 'c', loading: false }, false],
    [{ nextCursor: null, loading: true }, false],
    [undefined, false],
  ])('the directory is complete for %o: %s', (paging, expected) => {
    expect(directoryComplete(paging)).toBe(expected);
  });
});
