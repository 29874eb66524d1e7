// The audio path's delay: a talker's page beeps into its microphone, and a listener's page in the same
// voice channel dates the beep's onset on the track it receives (pageAudio.mjs has the method). The
// talker's page also dates the beep on its own outgoing track: that local loop is the page plumbing
// alone, without encoder, network, SFU, jitter buffer or decoder.
//
// Two conditions, since the receiver's jitter buffer behaves differently in each: beeps over a quiet
// background (the stream never pauses, as in a conversation over room noise), and beeps out of digital
// silence (Opus's DTX, which the client turns on, pauses the stream between them).
import { log, sleep, withTimeout } from '../client-timeline/support.mjs';
import { participants, voiceUi } from './e2eVoice.mjs';
import { installVoiceBench } from './pageAudio.mjs';

const CHANNEL = 'General';
// A 1 kHz beep well above the threshold; a 200 Hz background well below it when it is on.
const BEEP = {
  frequency: 1000,
  amplitude: 0.5,
  threshold: 0.05,
  background: { frequency: 200, amplitude: 0.02 },
};
const CONDITIONS = [
  { name: 'over a quiet background', background: true },
  { name: 'out of silence (DTX)', background: false },
];
const BEEP_MS = 80;
const GAP_MS = { least: 400, spread: 300 };
const ONSET_TIMEOUT_MS = 1500;
const WARM_UP_TIMEOUT_MS = 30_000;
// How far a dated onset can be off (pageAudio.mjs explains it): about one render quantum (2.7 ms) of
// the detector's reading plus under 1 ms of jitter in each audio clock's tie to the wall clock.
export const RESOLUTION_MS = 3;
// Beeps the listener must hear in a row before the measured ones: the receiver's jitter buffer settles
// in the first seconds of a call.
const WARM_UP_BEEPS = 3;

async function openWithBeeper(request, prefix) {
  const person = await participants.openParticipant(request, prefix);
  await person.page.addInitScript(installVoiceBench, BEEP);
  await person.page.reload();
  return person;
}

const onsetsOf = (page) => page.evaluate(() => window.__parluneVoiceBench.onsets());

/** The first onset of `kind` dated after `since` (the beep's start, less a little slack). */
async function onsetAfter(page, kind, since) {
  const deadline = Date.now() + ONSET_TIMEOUT_MS;
  for (;;) {
    const onset = (await onsetsOf(page))[kind].find((time) => time >= since - RESOLUTION_MS);
    if (onset !== undefined) return onset;
    if (Date.now() > deadline) return null;
    await sleep(20);
  }
}

const beep = (talker) => talker.page.evaluate((ms) => window.__parluneVoiceBench.beep(ms), BEEP_MS);

const pause = () => sleep(GAP_MS.least + Math.random() * GAP_MS.spread);

async function warmUp(talker, listener) {
  const started = Date.now();
  for (let inARow = 0; inARow < WARM_UP_BEEPS;) {
    if (Date.now() - started > WARM_UP_TIMEOUT_MS)
      throw new Error(`the listener did not hear ${WARM_UP_BEEPS} beeps in a row within 30 s`);
    await pause();
    const heard = await onsetAfter(listener.page, 'remote', await beep(talker));
    inARow = heard === null ? 0 : inARow + 1;
  }
}

/**
 * `count` beeps in one condition: each one's delay to the listener's playback and through the
 * talker's own plumbing, in ms, and how many the listener did not date.
 */
async function beeps(talker, listener, condition, count) {
  await talker.page.evaluate(
    (on) => window.__parluneVoiceBench.background(on),
    condition.background,
  );
  await withTimeout(warmUp(talker, listener), WARM_UP_TIMEOUT_MS + 5000, 'the warm-up hung');
  const remote = [];
  const local = [];
  let missed = 0;
  for (let index = 1; index <= count; index += 1) {
    await pause();
    const start = await beep(talker);
    const [heard, looped] = await Promise.all([
      onsetAfter(listener.page, 'remote', start),
      onsetAfter(talker.page, 'local', start),
    ]);
    if (heard === null) missed += 1;
    else remote.push(heard - start);
    if (looped !== null) local.push(looped - start);
    if (index % 20 === 0 || index === count) log(`${condition.name}: beep ${index} of ${count}`);
  }
  return { ...condition, remote, local, missed };
}

/** `count` beeps in each condition; also how many onsets the pages could not date (stalls). */
export async function measureAudioDelay(request, count) {
  const { closeAll } = participants;
  let talker;
  let listener;
  try {
    // One browser at a time: two starting together can outlast the page's load wait on a busy machine.
    talker = await openWithBeeper(request, 'benchtalker');
    listener = await openWithBeeper(request, 'benchlistener');
    await voiceUi.joinVoiceChannel(talker.page, CHANNEL);
    await voiceUi.joinVoiceChannel(listener.page, CHANNEL);
    const conditions = [];
    for (const condition of CONDITIONS)
      conditions.push(await beeps(talker, listener, condition, count));
    const stalls = (await onsetsOf(listener.page)).stalls + (await onsetsOf(talker.page)).stalls;
    return { conditions, stalls };
  } finally {
    await closeAll([talker, listener]);
  }
}
