import { expect, test } from '@playwright/test';
import {
  AudioFrame,
  AudioSource,
  AudioStream,
  LocalAudioTrack,
  Room,
  RoomEvent,
  TrackKind,
  TrackPublishOptions,
  TrackSource,
  dispose,
} from '@livekit/rtc-node';
import type { RemoteParticipant, RemoteTrack, RemoteTrackPublication } from '@livekit/rtc-node';
import { callApi } from '../e2e/accounts';
import { expectHearing } from './audioProbe';
import { closeAll, demoMember, demoVoiceChannel, openParticipant } from './participants';
import type { Participant } from './participants';
import { SAMPLE_RATE, TONES, toneSamples, toneShare } from './voiceMedia.mjs';
import { joinVoiceChannel, stageCard } from './voiceUi';

// Conformance: @livekit/rtc-node (LiveKit's own SDK around its Rust core, an implementation of the
// protocol independent of livekit-client) joins the embedded media path with the token the voice join
// endpoint hands out, and exchanges audio with a browser running the real client.

const CHANNEL = 'Pairing Room';
const FRAME = SAMPLE_RATE / 100; // 10 ms
const WINDOW = SAMPLE_RATE / 10; // 100 ms: a whole number of periods of every tone

test.afterAll(async () => {
  await dispose();
});

/** What the node side received from one identity, kept for the failure message. */
interface Reception {
  subscribed: boolean;
  frames: number;
  bestShare: number;
}

/** Resolves once `identity`'s microphone track carries `frequency` (one 100 ms window of it). */
function hearFrom(room: Room, identity: string, frequency: number, reception: Reception) {
  return new Promise<void>((resolve, reject) => {
    const listen = async (track: RemoteTrack) => {
      reception.subscribed = true;
      const recent = new Int16Array(WINDOW);
      let filled = 0;
      for await (const frame of new AudioStream(track, {
        sampleRate: SAMPLE_RATE,
        numChannels: 1,
      })) {
        reception.frames += 1;
        for (const sample of frame.data) {
          recent[filled++] = sample;
          if (filled < WINDOW) continue;
          filled = 0;
          const share = toneShare(recent, frequency);
          reception.bestShare = Math.max(reception.bestShare, share);
          const rms = Math.sqrt(recent.reduce((sum, value) => sum + value * value, 0) / WINDOW);
          if (share > 0.5 && rms > 300) {
            resolve();
            return;
          }
        }
      }
    };
    room.on(
      RoomEvent.TrackSubscribed,
      (track: RemoteTrack, publication: RemoteTrackPublication, participant: RemoteParticipant) => {
        if (participant.identity !== identity || track.kind !== TrackKind.KIND_AUDIO) return;
        if (publication.source !== TrackSource.SOURCE_MICROPHONE) return;
        listen(track).catch(reject);
      },
    );
  });
}

/** Waits for `promise` at most `ms`; a rejection after that is of no interest. */
async function withinTime(promise: Promise<void>, ms: number, failure: () => string) {
  promise.catch(() => undefined);
  let timer: NodeJS.Timeout | undefined;
  const late = new Promise<never>((_, reject) => {
    timer = setTimeout(() => {
      reject(new Error(failure()));
    }, ms);
  });
  try {
    await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

/** Publishes a microphone track playing `frequency` until the returned stop is called. */
async function publishTone(room: Room, frequency: number): Promise<() => Promise<void>> {
  const source = new AudioSource(SAMPLE_RATE, 1);
  const track = LocalAudioTrack.createAudioTrack('microphone', source);
  if (!room.localParticipant) throw new Error('the room is not connected');
  await room.localParticipant.publishTrack(
    track,
    new TrackPublishOptions({ source: TrackSource.SOURCE_MICROPHONE }),
  );
  const stop = new AbortController();
  const played = (async () => {
    // captureFrame waits while the source's queue is full, which paces the loop in real time.
    for (let offset = 0; !stop.signal.aborted; offset += FRAME)
      await source.captureFrame(
        new AudioFrame(toneSamples(frequency, FRAME, offset), SAMPLE_RATE, 1, FRAME),
      );
  })();
  return async () => {
    stop.abort();
    await played;
    await source.close();
  };
}

test('rtc-node joins with the service token and exchanges audio with a browser', async ({
  request,
}) => {
  let person: Participant | undefined;
  const room = new Room();
  let stopTone: (() => Promise<void>) | undefined;
  try {
    person = await openParticipant(request, 'lkweb', TONES.first);
    await joinVoiceChannel(person.page, CHANNEL);

    const node = await demoMember(request, 'lknode');
    const { channelId } = await demoVoiceChannel(request, node, CHANNEL);
    const admission = await callApi<{ url: string; token: string }>(
      request,
      node,
      'POST',
      `/channels/${channelId}/voice/join`,
    );
    const reception: Reception = { subscribed: false, frames: 0, bestShare: 0 };
    const heard = hearFrom(room, person.session.user.id, TONES.first, reception);
    await room.connect(admission.url, admission.token, { autoSubscribe: true, dynacast: false });
    expect(room.localParticipant?.identity).toBe(node.user.id);
    stopTone = await publishTone(room, TONES.third);

    await withinTime(heard, 30_000, () => `no tone from the browser: ${JSON.stringify(reception)}`);
    await expectHearing(person.page, [TONES.third], [TONES.first, TONES.third]);
    // The browser names the node participant by the display name its token carries.
    await expect(stageCard(person.page, node.user.displayName)).toBeVisible();
  } finally {
    await stopTone?.();
    await room.disconnect();
    await closeAll([person]);
  }
});
