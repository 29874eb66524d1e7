import { describe, expect, it } from 'vitest';
import { coalescedReload } from './coalescedReload';

/** A reload whose answers the test releases one by one. */
function heldReload() {
  const calls: string[] = [];
  const releases: (() => void)[] = [];
  const reload = coalescedReload(
    (key) =>
      new Promise<void>((resolve) => {
        calls.push(key);
        releases.push(resolve);
      }),
  );
  const releaseNext = async () => {
    releases.shift()?.();
    await Promise.resolve();
    await Promise.resolve();
  };
  return { reload, calls, releaseNext };
}

describe('coalesced reloads', () => {
  it('folds a burst of asks into the running reload and one rerun after it', async () => {
    const { reload, calls, releaseNext } = heldReload();
    const asks = [reload('c1'), reload('c1'), reload('c1')];
    expect(calls).toEqual(['c1']);
    await releaseNext();
    expect(calls).toEqual(['c1', 'c1']);
    await releaseNext();
    await Promise.all(asks);
    expect(calls).toEqual(['c1', 'c1']);
  });

  it('runs different keys side by side and starts afresh once a key is done', async () => {
    const { reload, calls, releaseNext } = heldReload();
    const first = reload('c1');
    void reload('c2');
    expect(calls).toEqual(['c1', 'c2']);
    await releaseNext();
    await first;
    void reload('c1');
    expect(calls).toEqual(['c1', 'c2', 'c1']);
  });

  it('lets the next ask run after a failed reload', async () => {
    let fail = true;
    const reload = coalescedReload(() =>
      fail ? Promise.reject(new Error('down')) : Promise.resolve(),
    );
    await expect(reload('c1')).rejects.toThrow('down');
    fail = false;
    await expect(reload('c1')).resolves.toBeUndefined();
  });
});
