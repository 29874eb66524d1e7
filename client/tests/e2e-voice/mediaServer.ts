// The SFU (Janus) behind the service's embedded media path, as the tests see it: the janus processes
// of this network namespace. The suite's namespace is fresh, so every one of them belongs to this run's
// service and no one else's process is ever touched.
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { expect } from '@playwright/test';

const ownNamespace = readlinkSync('/proc/self/ns/net');

function janusOfThisNamespace(): number[] {
  const found: number[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readFileSync(`/proc/${entry}/comm`, 'utf8').trim() !== 'janus') continue;
      // A killed Janus its parent has not reaped yet is not running.
      if (/^\d+ \(janus\) Z/.test(readFileSync(`/proc/${entry}/stat`, 'utf8'))) continue;
      if (readlinkSync(`/proc/${entry}/ns/net`) === ownNamespace) found.push(Number(entry));
    } catch {
      // Gone meanwhile.
    }
  }
  return found;
}

/** The one Janus the service runs; waits for it when it is (re)starting. */
export async function runningJanus(): Promise<number> {
  let pids: number[] = [];
  await expect
    .poll(
      () => {
        pids = janusOfThisNamespace();
        return pids.length;
      },
      { message: 'one Janus process in the namespace', timeout: 30_000 },
    )
    .toBe(1);
  return pids[0] ?? 0;
}

/** Kills Janus as a crash would (SIGKILL) and waits until that process is gone. */
export async function crashJanus(): Promise<number> {
  const pid = await runningJanus();
  process.kill(pid, 'SIGKILL');
  await expect.poll(() => janusOfThisNamespace().includes(pid)).toBe(false);
  return pid;
}
