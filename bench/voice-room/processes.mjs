// A process's CPU time and memory from /proc: CPU as user plus system time over a measured window,
// memory as the kernel's resident peak (VmHWM) and the resident set sampled through the window.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());

/** Seconds of CPU the process has used so far (utime + stime). */
function cpuSeconds(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  // The fields after the command name, which may itself hold spaces and parentheses.
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

function kib(pid, field) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm'))?.[1] ?? NaN);
}

/** Starts watching `pid`; stop() answers its CPU share of one core and its memory in MiB. */
export function watchProcess(pid, sampleMs = 500) {
  const startedAt = performance.now();
  const cpuBefore = cpuSeconds(pid);
  let rssMax = kib(pid, 'VmRSS');
  const sampler = setInterval(() => {
    rssMax = Math.max(rssMax, kib(pid, 'VmRSS'));
  }, sampleMs);
  return {
    stop() {
      clearInterval(sampler);
      const seconds = (performance.now() - startedAt) / 1000;
      return {
        cpuPercent: ((cpuSeconds(pid) - cpuBefore) / seconds) * 100,
        rssMaxMiB: Math.max(rssMax, kib(pid, 'VmRSS')) / 1024,
        peakRssMiB: kib(pid, 'VmHWM') / 1024,
      };
    },
  };
}
