// The voice path end to end, against the built service with its embedded media (LiveKit signalling
// over Janus) and the built client in headless Chromium. Three figures:
//   join   click on a voice channel in the sidebar to the voice stage showing the connection, with
//          someone already in the channel; median and p95 over --joins joins, leaving between them;
//   audio  a beep's delay from one page's capture to the other page's playback, median and p95 over
//          --beeps beeps over a quiet background and as many out of silence (Opus DTX);
//          bench/voice-room/pageAudio.mjs has the method and its resolution;
//   room   Janus's and the service's CPU and memory while a room of --room rtc-node participants all
//          publish a tone and hear each other for --seconds, with the receivers' packet loss.
// WebRTC must stay on the machine: this runs only inside a fresh network namespace
// (scripts/in-media-netns; `scripts/bench voice-room` does that), where Janus offers media on veth0.
// It fails on errors (no connection, nothing heard), never on a figure.
//
//   node bench/voice-room.mjs [--joins 30] [--beeps 60] [--room 10] [--seconds 30]
// PARLUNE_SERVICE_BIN picks the service (build/service/parlune-service by default), PARLUNE_CHROMIUM
// the browser; the client is the built one in client/dist.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { serviceBinary, startService, stopService } from '../service/tests/conformance/service.mjs';
import { measureAudioDelay } from './voice-room/audioDelay.mjs';
import { clientDir, participants, requireFromClient } from './voice-room/e2eVoice.mjs';
import { measureJoins } from './voice-room/joins.mjs';
import { printSummary } from './voice-room/report.mjs';
import { measureRoom } from './voice-room/room.mjs';
import { log } from './client-timeline/support.mjs';

const { values: options } = parseArgs({
  options: {
    joins: { type: 'string', default: '30' },
    beeps: { type: 'string', default: '60' },
    room: { type: 'string', default: '10' },
    seconds: { type: 'string', default: '30' },
  },
});

function wholeNumber(name, least) {
  const value = Number(options[name]);
  if (!Number.isInteger(value) || value < least) {
    console.error(`[bench] --${name} takes a whole number from ${least}, not ${options[name]}`);
    process.exit(2);
  }
  return value;
}

const settings = {
  joins: wholeNumber('joins', 1),
  beeps: wholeNumber('beeps', 1),
  room: wholeNumber('room', 2),
  seconds: wholeNumber('seconds', 1),
};

// The built client calls the service at this fixed origin.
const origin = new URL(participants.VOICE_ORIGIN);

async function main() {
  if (process.env.PARLUNE_IN_MEDIA_NETNS !== '1')
    throw new Error(
      'run inside the media namespace: scripts/in-media-netns node bench/voice-room.mjs',
    );
  const dist = path.join(clientDir, 'dist');
  if (!existsSync(path.join(dist, 'index.html')))
    throw new Error(`no built client in ${dist}: cd client && npm run build`);
  log(`service ${serviceBinary}`);

  const work = mkdtempSync(path.join(tmpdir(), 'parlune-bench-voice-'));
  const { request: requests } = requireFromClient('@playwright/test');
  let service = null;
  let request = null;
  try {
    service = await startService({
      dataFolder: work,
      port: Number(origin.port),
      args: [
        '--client-dist',
        dist,
        '--seed-demo',
        '--registrations-per-address',
        '0',
        '--media-ice-interfaces',
        'veth0',
      ],
    });
    request = await requests.newContext({ baseURL: origin.origin });

    log(`join time over ${settings.joins} joins`);
    const joins = await measureJoins(request, settings.joins);
    log(`audio delay over ${settings.beeps} beeps in each condition`);
    const audio = await measureAudioDelay(request, settings.beeps);
    for (const { name, remote } of audio.conditions)
      if (remote.length < settings.beeps / 2)
        throw new Error(`${name}, the listener dated ${remote.length} of ${settings.beeps} beeps`);
    log(`a room of ${settings.room}`);
    const room = await measureRoom(request, {
      size: settings.room,
      seconds: settings.seconds,
      servicePid: service.child.pid,
    });
    printSummary({ joins, audio, room });
  } finally {
    await request?.dispose();
    if (service) await stopService(service);
    rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  log(error.stack ?? String(error));
  process.exit(1);
});
