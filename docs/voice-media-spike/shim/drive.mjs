// Two headless pages run livekit-client 2.16.1 against the spike shim + Janus, as the voice engine would.
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';
import { stats, close } from './shim.mjs';
const require = createRequire('/work/main/client/package.json');
const { chromium } = require('playwright-core');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
  '--allow-loopback-in-peer-connection', '--disable-features=WebRtcHideLocalIpsWithMdns', '--autoplay-policy=no-user-gesture-required',
  '--use-file-for-fake-audio-capture=/tmp/voice-spike/experiment/tone.wav'] });
async function join(identity) {
  const page = await (await browser.newContext()).newPage();
  page.on('console', (m) => { if (/error|warn/i.test(m.type())) console.log(`[${identity} ${m.type()}]`, m.text().slice(0, 300)); });
  await page.goto('http://127.0.0.1:7880/');
  await page.evaluate(async (identity) => {
    const LK = window.LivekitClient;
    LK.setLogLevel('warn');
    const events = (window.events = []);
    const room = (window.room = new LK.Room({ dynacast: true, webAudioMix: true }));
    const E = LK.RoomEvent;
    room.on(E.ParticipantConnected, (p) => events.push(['ParticipantConnected', p.identity]));
    room.on(E.ParticipantDisconnected, (p) => events.push(['ParticipantDisconnected', p.identity]));
    room.on(E.TrackPublished, (pub, p) => events.push(['TrackPublished', p.identity, pub.trackSid, pub.source]));
    room.on(E.TrackSubscribed, (t, pub, p) => events.push(['TrackSubscribed', p.identity, pub.trackSid, pub.source, t.mediaStreamTrack.id]));
    room.on(E.TrackUnpublished, (pub, p) => events.push(['TrackUnpublished', p.identity, pub.trackSid]));
    room.on(E.TrackUnsubscribed, (t, pub, p) => events.push(['TrackUnsubscribed', p.identity, pub.trackSid]));
    room.on(E.TrackMuted, (pub, p) => events.push(['TrackMuted', p.identity, pub.trackSid]));
    room.on(E.TrackUnmuted, (pub, p) => events.push(['TrackUnmuted', p.identity, pub.trackSid]));
    room.on(E.ActiveSpeakersChanged, (s) => events.push(['ActiveSpeakersChanged', s.map((p) => p.identity).join(',')]));
    room.on(E.LocalTrackPublished, (pub) => events.push(['LocalTrackPublished', pub.trackSid, pub.source]));
    room.on(E.Disconnected, (r) => events.push(['Disconnected', r]));
    const t0 = performance.now();
    await room.connect('ws://127.0.0.1:7880', identity);
    events.push(['connected', Math.round(performance.now() - t0) + ' ms', room.localParticipant.sid]);
    const mic = await LK.createLocalAudioTrack();
    const pub = await room.localParticipant.publishTrack(mic, { dtx: true, name: 'microphone', source: LK.Track.Source.Microphone, stopMicTrackOnMute: true });
    events.push(['published', pub.trackSid]);
  }, identity);
  return page;
}
const remoteStats = (page) => page.evaluate(async () => {
  const out = [];
  for (const p of window.room.remoteParticipants.values()) for (const pub of p.audioTrackPublications.values()) {
    const rep = pub.track ? await pub.track.getRTCStatsReport() : undefined;
    rep?.forEach((r) => { if (r.type === 'inbound-rtp') out.push({ from: p.identity, trackSid: pub.trackSid, subscribed: pub.isSubscribed, muted: pub.isMuted, packetsReceived: r.packetsReceived }); });
  }
  return out;
});
const result = {};
try {
  const a = await join('user-a');
  const b = await join('user-b');
  await sleep(5000);
  result.statsA = await remoteStats(a);
  result.statsB = await remoteStats(b);
  await a.evaluate(() => window.room.localParticipant.setMicrophoneEnabled(false));
  await sleep(1500);
  await a.evaluate(() => window.room.localParticipant.setMicrophoneEnabled(true));
  await sleep(2500);
  result.statsBAfterUnmute = await remoteStats(b);
  // Unpublish and publish again (the pipeline's release + publish), then a fresh track sid must reach B.
  await a.evaluate(async () => {
    const pub = window.room.localParticipant.getTrackPublication(window.LivekitClient.Track.Source.Microphone);
    await window.room.localParticipant.unpublishTrack(pub.track, true);
    window.events.push(['unpublished', pub.trackSid]);
  });
  await sleep(2000);
  await a.evaluate(async () => {
    const LK = window.LivekitClient;
    const mic = await LK.createLocalAudioTrack();
    const pub = await window.room.localParticipant.publishTrack(mic, { dtx: true, name: 'microphone', source: LK.Track.Source.Microphone, stopMicTrackOnMute: true });
    window.events.push(['republished', pub.trackSid]);
  });
  await sleep(3000);
  result.statsBAfterRepublish = await remoteStats(b);
  await a.evaluate(() => window.room.disconnect());
  await sleep(1000);
  result.eventsA = await a.evaluate(() => window.events);
  result.eventsB = await b.evaluate(() => window.events);
} catch (e) { result.error = String(e); }
result.shim = stats;
console.log(JSON.stringify(result, null, 1));
writeFileSync(`/tmp/voice-spike/logs/livekit-client-e2e-${process.argv[2] ?? '2.16.1'}.json`, JSON.stringify(result, null, 2));
await browser.close();
close();
process.exit(0);
