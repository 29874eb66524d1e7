// The benchmark's summary: the distributions (median and p95 by nearest rank) and the room's load.
import { RESOLUTION_MS } from './audioDelay.mjs';

const AUDIO_GOAL_MS = 150;

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil(share * sorted.length) - 1)];
}

const number = (value, digits = 0) => (Number.isFinite(value) ? value.toFixed(digits) : '–');

function printRows(rows) {
  const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
  for (const row of rows)
    console.log(
      row
        .map((cell, column) => cell.padEnd(widths[column]))
        .join('  ')
        .trimEnd(),
    );
}

function distribution(name, values, note = '') {
  return [
    name,
    number(percentile(values, 0.5)),
    number(percentile(values, 0.95)),
    number(Math.min(...values)),
    number(Math.max(...values)),
    `${values.length}${note}`,
  ];
}

export function printSummary({ joins, audio, room }) {
  console.log();
  printRows([
    ['figure (ms)', 'median', 'p95', 'min', 'max', 'samples'],
    distribution('join: click to connected on the voice stage', joins),
    ...audio.conditions.flatMap((condition) => [
      distribution(
        `audio ${condition.name}: capture to playback`,
        condition.remote,
        condition.missed ? ` (${condition.missed} not dated)` : '',
      ),
      distribution(`audio ${condition.name}: page plumbing alone`, condition.local),
    ]),
  ]);
  const verdicts = audio.conditions.map(({ name, remote }) => {
    const met = percentile(remote, 0.5) < AUDIO_GOAL_MS;
    return `${met ? 'met' : 'NOT met'} ${name}`;
  });
  console.log(
    `audio: goal under ${AUDIO_GOAL_MS} ms at the median ${verdicts.join(', ')}; each onset dated ` +
      `to within about ±${RESOLUTION_MS} ms (a render quantum and the clocks' jitter); ` +
      `${audio.stalls} onsets not dated (a poll came too late)`,
  );

  console.log();
  const lossShare = room.lost / (room.lost + room.received);
  printRows([
    [
      `room of ${room.size}, ${room.seconds} s window`,
      'CPU (% of a core)',
      'peak RSS, lifetime (MiB)',
      'max RSS in window (MiB)',
    ],
    [
      'Janus (SFU)',
      number(room.janus.cpuPercent, 1),
      number(room.janus.peakRssMiB, 1),
      number(room.janus.rssMaxMiB, 1),
    ],
    [
      'service (signalling)',
      number(room.service.cpuPercent, 1),
      number(room.service.peakRssMiB, 1),
      number(room.service.rssMaxMiB, 1),
    ],
  ]);
  console.log(
    `packet loss: ${number(lossShare * 100, 2)} % (${room.lost} lost, ${room.received} received on ` +
      `${room.flowing} of ${room.expected} remote audio streams over the window; from each rtc-node ` +
      `participant's subscriber connection, inbound-rtp packetsLost and packetsReceived)`,
  );
}
