// Join time as a user meets it: someone is already talking in the channel; the joiner clicks the voice
// channel in the sidebar, and the time runs until the voice stage shows the connection. The joiner
// leaves from the user panel and waits a moment before the next click.
import { TONES } from '../../client/tests/e2e-voice/voiceMedia.mjs';
import { log, sleep, withTimeout } from '../client-timeline/support.mjs';
import { participants, voiceUi } from './e2eVoice.mjs';
import { armJoinTimer } from './pageAudio.mjs';

const CHANNEL = 'Gaming';
const CONNECTED = 'Connected';
const PAUSE_BETWEEN_JOINS_MS = 1000;
const JOIN_TIMEOUT_MS = 30_000;

/** Milliseconds from each click to connected, for `count` joins. */
export async function measureJoins(request, count) {
  const { closeAll, openParticipant } = participants;
  const { expectOutOfVoice, joinVoiceChannel, panelButton, voiceChannelRow } = voiceUi;
  let present;
  let joiner;
  try {
    // One browser at a time: two starting together can outlast the page's load wait on a busy machine.
    present = await openParticipant(request, 'benchpresent', TONES.first);
    joiner = await openParticipant(request, 'benchjoiner', TONES.second);
    await joinVoiceChannel(present.page, CHANNEL);
    const times = [];
    for (let join = 1; join <= count; join += 1) {
      await joiner.page.evaluate(armJoinTimer, CONNECTED);
      await voiceChannelRow(joiner.page, CHANNEL).click();
      const joined = joiner.page.evaluate(() => window.__parluneJoinTimer);
      times.push(await withTimeout(joined, JOIN_TIMEOUT_MS, `join ${join} did not connect`));
      log(`join ${join} of ${count}: ${times.at(-1).toFixed(0)} ms`);
      await panelButton(joiner.page, 'leave').click();
      await expectOutOfVoice(joiner.page);
      await sleep(PAUSE_BETWEEN_JOINS_MS);
    }
    return times;
  } finally {
    await closeAll([present, joiner]);
  }
}
