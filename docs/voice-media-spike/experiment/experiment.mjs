// Two headless Chromium pages, Janus VideoRoom (multistream), raw RTCPeerConnections, LiveKit's connection shape:
// each page has a publisher PC (page offers, Janus answers) and pages subscribe through a subscriber PC
// (Janus offers, page answers). Run inside in-media-netns with Janus already listening on 127.0.0.1:8188.
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { readFileSync, writeFileSync, appendFileSync } from 'node:fs';
import { JanusClient } from './janus-client.mjs';

const require = createRequire('/work/main/client/package.json');
const { chromium } = require('playwright-core');
const dir = new URL('.', import.meta.url).pathname;
const apiLog = '/tmp/voice-spike/logs/janus-api.log';
writeFileSync(apiLog, '');
const result = { steps: [] };
const step = (name, data) => { result.steps.push({ name, ...data }); console.log(`[spike] ${name}`, JSON.stringify(data)); };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = createServer((_, res) => { res.setHeader('content-type', 'text/html'); res.end('<!doctype html><title>spike</title>'); });
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}/`;

const janus = new JanusClient('ws://127.0.0.1:8188', (dirn, m) => appendFileSync(apiLog, `${dirn} ${JSON.stringify(m)}\n`));
await janus.open();
const talking = [];
janus.on((m) => { const d = m.plugindata?.data; if (d && /talking/.test(d.videoroom ?? '')) talking.push({ t: Date.now(), handle: m.sender, ...d }); });

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream', '--allow-loopback-in-peer-connection',
    '--disable-features=WebRtcHideLocalIpsWithMdns', '--autoplay-policy=no-user-gesture-required', `--use-file-for-fake-audio-capture=${new URL('.', import.meta.url).pathname}tone.wav`],
});
const helpers = readFileSync(`${dir}page-helpers.js`, 'utf8');
const handleOf = {}; // pc key "page:pc" -> Janus handle, used to forward the page's trickled candidates
async function openPage(tag) {
  const ctx = await browser.newContext();
  const page = await ctx.newPage();
  await page.exposeFunction('onCandidate', (pcName, json) => {
    const h = handleOf[`${tag}:${pcName}`];
    if (h) janus.trickle(h, json ? JSON.parse(json) : null).catch((e) => console.log('trickle failed', e.message));
  });
  await page.goto(origin);
  await page.addScriptTag({ content: helpers });
  return page;
}
const pageA = await openPage('A');
const pageB = await openPage('B');

const room = 'spike-room';
const admin = await janus.attach();
const created = await janus.message(admin, { request: 'create', room, publishers: 16, audiolevel_ext: true, audiolevel_event: true,
  audio_active_packets: 25, audio_level_average: 55, bitrate: 64000, notify_joining: true });
step('create room', { reply: created.plugindata.data });
const emptySub = await janus.attach();
try {
  const r = await janus.message(emptySub, { request: 'join', ptype: 'subscriber', room, streams: [] });
  step('subscriber join with no streams', { reply: r.plugindata?.data, hasJsep: !!r.jsep });
} catch (e) { step('subscriber join with no streams', { error: e.message }); }

// Publisher A ("PA_alice"): one mic track plus a data channel, like livekit-client's publisher PC.
const pubA = await janus.attach(); handleOf['A:pub'] = pubA;
await pageA.evaluate(() => spike.newPc('pub'));
const micA0 = await pageA.evaluate(() => spike.addMic('pub'));
await pageA.evaluate(() => spike.addDataChannel('pub', '_reliable'));
const offerA = await pageA.evaluate(() => spike.offer('pub'));
const joinA = await janus.message(pubA, { request: 'joinandconfigure', ptype: 'publisher', room, id: 'PA_alice', display: 'alice', audio: true, data: true }, offerA);
step('publisher A joinandconfigure', { reply: joinA.plugindata.data, answerType: joinA.jsep?.type });
writeFileSync('/tmp/voice-spike/logs/sdp-pubA-offer.sdp', offerA.sdp); writeFileSync('/tmp/voice-spike/logs/sdp-pubA-answer.sdp', joinA.jsep.sdp);
await pageA.evaluate((j) => spike.setRemote('pub', j), joinA.jsep);

// Subscriber B: multistream subscription to A's mid 0; Janus offers, page B answers with "start".
const subB = await janus.attach(); handleOf['B:sub'] = subB;
await pageB.evaluate(() => spike.newPc('sub'));
const joinB = await janus.message(subB, { request: 'join', ptype: 'subscriber', room, streams: [{ feed: 'PA_alice', mid: '0' }] });
step('subscriber B join', { reply: joinB.plugindata.data, offerType: joinB.jsep?.type });
writeFileSync('/tmp/voice-spike/logs/sdp-subB-offer1.sdp', joinB.jsep.sdp);
const answerB = await pageB.evaluate((j) => spike.answer('sub', j), joinB.jsep);
const startB = await janus.message(subB, { request: 'start' }, answerB);
step('subscriber B start', { reply: startB.plugindata.data });

await sleep(4000);
step('after 4 s', { pubA: await pageA.evaluate(() => spike.state('pub')), pubAOut: await pageA.evaluate(() => spike.outbound('pub')),
  subB: await pageB.evaluate(() => spike.state('sub')), subBIn: await pageB.evaluate(() => spike.inbound('sub')),
  subBTracks: await pageB.evaluate(() => spike.tracks.sub), subBMids: await pageB.evaluate(() => spike.mids('sub')) });

// Publisher renegotiation: A adds a second audio track (as a later publishTrack would) with "configure" + new offer.
await pageA.evaluate(() => spike.addMic('pub'));
const offerA2 = await pageA.evaluate(() => spike.offer('pub'));
const confA = await janus.message(pubA, { request: 'configure' }, offerA2);
step('publisher A renegotiation (configure)', { reply: confA.plugindata.data, answerType: confA.jsep?.type });
await pageA.evaluate((j) => spike.setRemote('pub', j), confA.jsep);
await sleep(1500);

// Subscriber update: add A's new stream (server-initiated renegotiation offer), answer with "start".
const upd = await janus.message(subB, { request: 'update', subscribe: [{ feed: 'PA_alice', mid: '2' }] });
step('subscriber B update subscribe', { reply: upd.plugindata?.data, offerType: upd.jsep?.type });
let updOffer = upd.jsep;
if (!updOffer) updOffer = (await janus.waitFor((m) => m.sender === subB && m.jsep)).jsep;
writeFileSync('/tmp/voice-spike/logs/sdp-subB-offer2.sdp', updOffer.sdp);
const ans2 = await pageB.evaluate((j) => spike.answer('sub', j), updOffer);
const start2 = await janus.message(subB, { request: 'start' }, ans2);
step('subscriber B start after update', { reply: start2.plugindata.data });
await sleep(3000);
step('after update', { subBIn: await pageB.evaluate(() => spike.inbound('sub')), subBTracks: await pageB.evaluate(() => spike.tracks.sub),
  subBMids: await pageB.evaluate(() => spike.mids('sub')) });

// Publisher B ("PA_bob") and a subscriber on page A, so both pages have LiveKit's two PCs.
const pubB = await janus.attach(); handleOf['B:pub'] = pubB;
await pageB.evaluate(() => spike.newPc('pub'));
await pageB.evaluate(() => spike.addMic('pub'));
const offerB = await pageB.evaluate(() => spike.offer('pub'));
const joinPB = await janus.message(pubB, { request: 'joinandconfigure', ptype: 'publisher', room, id: 'PA_bob', display: 'bob' }, offerB);
step('publisher B joinandconfigure', { publishers: joinPB.plugindata.data.publishers?.map((p) => ({ id: p.id, streams: p.streams })) });
const bobAnnounced = janus.waitFor((m) => m.sender === pubA && m.plugindata?.data?.publishers?.some((p) => p.id === 'PA_bob'));
await pageB.evaluate((j) => spike.setRemote('pub', j), joinPB.jsep);
// The feed can be subscribed to only once its PeerConnection is up; Janus tells the other publishers then.
const announce = await bobAnnounced;
step('publisher B announced to publisher A', { data: announce.plugindata.data });
const subA = await janus.attach(); handleOf['A:sub'] = subA;
await pageA.evaluate(() => spike.newPc('sub'));
const joinSA = await janus.message(subA, { request: 'join', ptype: 'subscriber', room, streams: [{ feed: 'PA_bob' }], use_msid: true });
writeFileSync('/tmp/voice-spike/logs/sdp-subA-offer-use-msid.sdp', joinSA.jsep.sdp);
const ansSA = await pageA.evaluate((j) => spike.answer('sub', j), joinSA.jsep);
await janus.message(subA, { request: 'start' }, ansSA);

// Subscriber update: remove A's first stream.
const upd3 = await janus.message(subB, { request: 'update', unsubscribe: [{ feed: 'PA_alice', mid: '0' }] });
let off3 = upd3.jsep;
if (!off3) off3 = (await janus.waitFor((m) => m.sender === subB && m.jsep)).jsep;
writeFileSync('/tmp/voice-spike/logs/sdp-subB-offer3.sdp', off3.sdp);
const ans3 = await pageB.evaluate((j) => spike.answer('sub', j), off3);
await janus.message(subB, { request: 'start' }, ans3);
step('subscriber B update unsubscribe', { reply: upd3.plugindata?.data, offerType: off3?.type });
const before = await pageB.evaluate(() => spike.inbound('sub'));
await sleep(3000);
step('after unsubscribe (3 s apart)', { before, after: await pageB.evaluate(() => spike.inbound('sub')), subBMids: await pageB.evaluate(() => spike.mids('sub')),
  subAIn: await pageA.evaluate(() => spike.inbound('sub')), subATracks: await pageA.evaluate(() => spike.tracks.sub) });

// A listen-only LiveKit client still negotiates its publisher PC (data channel only): does Janus take that?
const pubD = await janus.attach(); handleOf['A:data'] = pubD;
await pageA.evaluate(() => spike.newPc('data'));
await pageA.evaluate(() => spike.addDataChannel('data', '_reliable'));
const offerD = await pageA.evaluate(() => spike.offer('data'));
try {
  const joinD = await janus.message(pubD, { request: 'joinandconfigure', ptype: 'publisher', room, id: 'PA_listener', display: 'listener' }, offerD);
  await pageA.evaluate((j) => spike.setRemote('data', j), joinD.jsep);
  await sleep(2000);
  step('data-only publisher', { reply: joinD.plugindata.data.streams ?? joinD.plugindata.data, state: await pageA.evaluate(() => spike.state('data')) });
} catch (e) { step('data-only publisher', { error: e.message }); }

const list = await janus.message(admin, { request: 'listparticipants', room });
step('listparticipants', { reply: list.plugindata.data });
step('talking events', { count: talking.length, first: talking.slice(0, 8).map((t) => ({ ...t, handleRole: Object.entries(handleOf).find(([, h]) => h === t.handle)?.[0] })) });

writeFileSync('/tmp/voice-spike/logs/result.json', JSON.stringify(result, null, 2));
await browser.close();
janus.close();
server.close();
