// Resident memory of the desktop host at idle: the diagnostics page loaded, then left alone.
// Reports the host process itself and the whole process tree (the webview's helper processes
// included), as RSS and as PSS (shared pages counted once across the tree), median of several runs.
//
//   node bench/host-idle-memory.mjs [runs=3] [idle-seconds=10]
import { readFileSync, readdirSync } from 'node:fs';
import { DesktopSession, Host, sleep } from '../host/tests/integration/harness.mjs';

const runs = Number(process.argv[2] ?? 3);
const idleSeconds = Number(process.argv[3] ?? 10);

function children(pid) {
  const found = [];
  for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === pid) found.push(Number(entry), ...children(Number(entry)));
    } catch {
      // the process ended while we looked
    }
  }
  return found;
}

function kib(pid, file, field) {
  const text = readFileSync(`/proc/${pid}/${file}`, 'utf8');
  return Number(text.match(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (value) => `${(value / 1024).toFixed(1)} MiB`;

const samples = [];
const session = await DesktopSession.start();
try {
  for (let run = 0; run < runs; run += 1) {
    const host = await Host.start(session);
    try {
      await host.browser.disconnect(); // the debugging connection itself costs memory; measure without it
      await sleep(idleSeconds * 1000);
      const tree = [host.process.pid, ...children(host.process.pid)];
      samples.push({
        hostRss: kib(host.process.pid, 'status', 'VmRSS'),
        treeRss: tree.reduce((sum, pid) => sum + kib(pid, 'status', 'VmRSS'), 0),
        treePss: tree.reduce((sum, pid) => sum + kib(pid, 'smaps_rollup', 'Pss'), 0),
        processes: tree.length,
      });
    } finally {
      await host.stop();
    }
  }
} finally {
  await session.stop();
}

for (const [index, s] of samples.entries()) {
  console.log(`run ${index + 1}: host RSS ${mib(s.hostRss)}, tree RSS ${mib(s.treeRss)}, tree PSS ${mib(s.treePss)} (${s.processes} processes)`);
}
console.log(
  `median of ${runs} runs after ${idleSeconds} s idle: host RSS ${mib(median(samples.map((s) => s.hostRss)))}, ` +
    `tree RSS ${mib(median(samples.map((s) => s.treeRss)))}, tree PSS ${mib(median(samples.map((s) => s.treePss)))}`,
);
