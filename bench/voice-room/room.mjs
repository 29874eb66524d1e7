// The SFU side under one room of N participants: each an @livekit/rtc-node client (LiveKit's own SDK,
// far lighter than a browser) admitted by the voice join endpoint, publishing a tone of its own and
// subscribed to everyone else. Once every subscription is up and the media has settled, a window is
// measured: Janus's and the service's CPU and memory from /proc, and packet loss from the receivers'
// inbound-rtp statistics (rtc-node's getRtcStats, the subscriber connection's packetsLost and
// packetsReceived per remote audio stream).
import { SAMPLE_RATE, toneSamples } from '../../client/tests/e2e-voice/voiceMedia.mjs';
import { log, sleep } from '../client-timeline/support.mjs';
import { accounts, mediaServer, participants, requireFromClient } from './e2eVoice.mjs';
import { watchProcess } from './processes.mjs';

// rtc-node's logger, made when it loads, prints every connection at debug level unless NODE_ENV says
// production.
const nodeEnv = process.env.NODE_ENV;
process.env.NODE_ENV = 'production';
const {
  AudioFrame,
  AudioSource,
  LocalAudioTrack,
  Room,
  TrackKind,
  TrackPublishOptions,
  TrackSource,
  dispose,
} = requireFromClient('@livekit/rtc-node');
if (nodeEnv === undefined) delete process.env.NODE_ENV;
else process.env.NODE_ENV = nodeEnv;

const CHANNEL = 'Pairing Room';
const FRAME = SAMPLE_RATE / 100; // 10 ms
const SUBSCRIBE_TIMEOUT_MS = 60_000;
const SETTLE_MS = 2000;

/** Publishes a microphone track playing `frequency`; answers the function that stops it. */
async function publishTone(room, frequency) {
  const source = new AudioSource(SAMPLE_RATE, 1);
  const track = LocalAudioTrack.createAudioTrack('microphone', source);
  await room.localParticipant.publishTrack(
    track,
    new TrackPublishOptions({ source: TrackSource.SOURCE_MICROPHONE }),
  );
  let playing = true;
  const played = (async () => {
    // captureFrame waits while the source's queue is full, which paces the loop in real time.
    for (let offset = 0; playing; offset += FRAME)
      await source.captureFrame(
        new AudioFrame(toneSamples(frequency, FRAME, offset), SAMPLE_RATE, 1, FRAME),
      );
  })();
  return async () => {
    playing = false;
    await played;
    await source.close();
  };
}

async function joinRoom(request, index) {
  const { callApi } = accounts;
  const member = await participants.demoMember(request, `benchroom${index}`);
  const { channelId } = await participants.demoVoiceChannel(request, member, CHANNEL);
  const admission = await callApi(request, member, 'POST', `/channels/${channelId}/voice/join`);
  const room = new Room();
  await room.connect(admission.url, admission.token, { autoSubscribe: true, dynacast: false });
  const stopTone = await publishTone(room, 300 + 40 * index);
  return { room, stopTone };
}

const subscribedAudio = (room) =>
  [...room.remoteParticipants.values()]
    .flatMap((participant) => [...participant.trackPublications.values()])
    .filter((publication) => publication.kind === TrackKind.KIND_AUDIO && publication.track).length;

async function allSubscribed(members, expected) {
  const deadline = Date.now() + SUBSCRIBE_TIMEOUT_MS;
  for (;;) {
    const subscriptions = members.reduce((sum, { room }) => sum + subscribedAudio(room), 0);
    if (subscriptions === expected) return;
    if (Date.now() > deadline)
      throw new Error(`${subscriptions} of ${expected} subscriptions after 60 s`);
    await sleep(250);
  }
}

/** Packets lost and received so far on each remote audio stream of each member, by member and SSRC. */
async function reception(members) {
  const streams = new Map();
  for (const [index, { room }] of members.entries()) {
    const { subscriberStats } = await room.getRtcStats();
    for (const { stats } of subscriberStats) {
      if (stats.case !== 'inboundRtp' || stats.value.stream?.kind !== 'audio') continue;
      const { received } = stats.value;
      streams.set(`${index}:${stats.value.stream.ssrc}`, {
        lost: Number(received?.packetsLost ?? 0),
        received: Number(received?.packetsReceived ?? 0),
      });
    }
  }
  return streams;
}

/** The window's packets over all streams, and how many streams received any. */
function windowLoss(before, after) {
  const totals = { lost: 0, received: 0, flowing: 0 };
  for (const [key, end] of after) {
    const start = before.get(key) ?? { lost: 0, received: 0 };
    totals.lost += end.lost - start.lost;
    totals.received += end.received - start.received;
    if (end.received > start.received) totals.flowing += 1;
  }
  return totals;
}

/** Fills a room of `size`, measures `seconds` of it against the service's process `servicePid`. */
export async function measureRoom(request, { size, seconds, servicePid }) {
  const members = [];
  try {
    for (let index = 0; index < size; index += 1) members.push(await joinRoom(request, index));
    const expected = size * (size - 1);
    await allSubscribed(members, expected);
    log(`room of ${size}: all ${expected} subscriptions up; measuring ${seconds} s`);
    await sleep(SETTLE_MS);

    const janus = watchProcess(await mediaServer.runningJanus());
    const service = watchProcess(servicePid);
    const before = await reception(members);
    await sleep(seconds * 1000);
    const figures = { janus: janus.stop(), service: service.stop() };
    const packets = windowLoss(before, await reception(members));
    if (packets.flowing < expected)
      throw new Error(`audio flowed on ${packets.flowing} of ${expected} streams in the window`);
    return { ...figures, size, seconds, expected, ...packets };
  } finally {
    for (const { room, stopTone } of members) {
      await stopTone();
      await room.disconnect();
    }
    await dispose();
  }
}
