// Spike only: a throwaway LiveKit-signalling shim in JS, to see whether livekit-client 2.16.1 accepts Janus as
// its SFU when a server answers /rtc the way the service will. Not product code; the service does this in C++.
import { createServer } from 'node:http';
import { readFileSync, writeFileSync } from 'node:fs';
import { WebSocketServer } from 'ws';
import { randomBytes } from 'node:crypto';
import {
  SignalRequest, SignalResponse, JoinResponse, ParticipantInfo, ParticipantInfo_State, ParticipantPermission, TrackInfo,
  TrackType, TrackSource, ServerInfo, ServerInfo_Edition, Room, SessionDescription, TrackPublishedResponse, ParticipantUpdate,
  SpeakersChanged, SpeakerInfo, Pong, LeaveRequest, LeaveRequest_Action, DisconnectReason, SignalTarget, protoInt64,
} from '@livekit/protocol';
import { JanusClient } from '../experiment/janus-client.mjs';

const log = (...a) => console.log('[shim]', ...a);
const sid = (p) => `${p}_${randomBytes(6).toString('hex')}`;
const janus = new JanusClient('ws://127.0.0.1:8188', () => {});
await janus.open();
const admin = await janus.attach();
const roomName = 'voice-1';
const janusRoom = 'voice-1';
await janus.message(admin, { request: 'create', room: janusRoom, publishers: 32, audiolevel_ext: true, audiolevel_event: true, audio_active_packets: 25, audio_level_average: 55 });
const roomInfo = new Room({ sid: sid('RM'), name: roomName, emptyTimeout: 300, creationTime: protoInt64.parse(Math.floor(Date.now() / 1000)) });
const participants = new Map(); // sid -> state
const byHandle = new Map(); // janus handle -> { p, role }
export const stats = { offersFromClient: 0, subscriberOffers: 0, speakersChanged: 0, mutes: 0 };

function info(p) {
  return new ParticipantInfo({ sid: p.sid, identity: p.identity, name: p.identity, state: p.state, version: p.version,
    joinedAt: protoInt64.parse(p.joinedAt), tracks: [...p.tracks.values()].filter((t) => t.published).map((t) => t.info),
    permission: new ParticipantPermission({ canPublish: true, canSubscribe: true, canPublishData: false }) });
}
function send(p, message) { if (p.ws.readyState === 1) p.ws.send(new SignalResponse({ message }).toBinary()); }
function broadcastUpdate(p) { p.version += 1; for (const o of participants.values()) if (o !== p) send(o, { case: 'update', value: new ParticipantUpdate({ participants: [info(p)] }) }); }

// Janus events: subscriber offers, feed readiness, talking.
janus.on(async (m) => {
  const owner = byHandle.get(m.sender);
  if (!owner) return;
  const { p, role } = owner;
  if (m.janus === 'webrtcup' && role === 'pub') { p.pubUp = true; await feedChanged(p); }
  if (m.janus === 'hangup' || m.janus === 'detached') log('janus', m.janus, role, p.identity);
  if (role === 'sub' && m.jsep && !m.transaction) {
    // Janus renegotiates a subscriber by itself when a feed it carries goes away.
    stats.unsolicitedSubscriberOffers = (stats.unsolicitedSubscriberOffers ?? 0) + 1;
    log('unsolicited subscriber offer for', p.identity, JSON.stringify(m.plugindata?.data).slice(0, 300));
    enqueueSub(p, () => forwardSubscriberOffer(p, m.plugindata.data, m.jsep));
  }
  const d = m.plugindata?.data;
  if (d && (d.videoroom === 'talking' || d.videoroom === 'stopped-talking') && role === 'pub' && d.id === p.sid) {
    // Janus reports each publisher's own level on its handle; the room hears it as SpeakersChanged.
    const speaker = new SpeakerInfo({ sid: p.sid, level: Math.max(0, 1 - d['audio-level-dBov-avg'] / 127), active: d.videoroom === 'talking' });
    stats.speakersChanged += 1;
    for (const o of participants.values()) send(o, { case: 'speakersChanged', value: new SpeakersChanged({ speakers: [speaker] }) });
  }
});

// Once a publisher's PC is up with audio, tell the others and subscribe them to it.
async function feedChanged(p) {
  if (!p.pubUp) return;
  for (const t of p.tracks.values()) if (t.info.mid && !t.published) { t.published = true; }
  broadcastUpdate(p);
  for (const o of participants.values()) if (o !== p) enqueueSub(o, () => syncSubscriptions(o));
}
function enqueueSub(o, fn) { o.subQueue = o.subQueue.then(fn).catch((e) => log('subscription failed', o.identity, e.message)); }
async function syncSubscriptions(o) {
  const want = [];
  for (const p of participants.values()) if (p !== o) for (const t of p.tracks.values()) if (t.published) want.push({ feed: p.sid, mid: t.info.mid });
  const key = (s) => `${s.feed}/${s.mid}`;
  const add = want.filter((s) => !o.subscribed.has(key(s)));
  if (!add.length) return;
  let reply;
  if (!o.subHandle) {
    o.subHandle = await janus.attach();
    byHandle.set(o.subHandle, { p: o, role: 'sub' });
    reply = await janus.message(o.subHandle, { request: 'join', ptype: 'subscriber', room: janusRoom, streams: add });
  } else {
    reply = await janus.message(o.subHandle, { request: 'update', subscribe: add });
  }
  add.forEach((s) => o.subscribed.add(key(s)));
  if (!reply.jsep) throw new Error(`no offer: ${JSON.stringify(reply.plugindata.data)}`);
  await forwardSubscriberOffer(o, reply.plugindata.data, reply.jsep);
}
async function unsubscribe(o, feed, mid) {
  const key = `${feed}/${mid}`;
  if (!o.subHandle || !o.subscribed.has(key)) return;
  o.subscribed.delete(key);
  const reply = await janus.message(o.subHandle, { request: 'update', unsubscribe: [{ feed, mid }] });
  if (reply.jsep) await forwardSubscriberOffer(o, reply.plugindata.data, reply.jsep);
}
async function forwardSubscriberOffer(o, d, jsep) {
  // Name each m-section's stream "<participant sid>|<track sid>" and its track "<track sid>", as the client expects.
  const midToTrackId = {};
  const names = new Map();
  for (const s of d.streams ?? []) {
    if (!s.feed_id) continue;
    const pub = participants.get(s.feed_id);
    const t = pub && [...pub.tracks.values()].find((x) => x.info.mid === s.feed_mid);
    if (t) { names.set(s.mid, `${pub.sid}|${t.info.sid} ${t.info.sid}`); midToTrackId[s.mid] = t.info.sid; }
  }
  const sdp = rewriteMsid(jsep.sdp, names);
  writeFileSync(`/tmp/voice-spike/logs/lk-${o.identity}-sub-offer${o.subOfferId + 1}.sdp`, sdp);
  o.subOfferId += 1;
  stats.subscriberOffers += 1;
  const answered = new Promise((r) => { o.onSubAnswer = r; });
  send(o, { case: 'offer', value: new SessionDescription({ type: 'offer', sdp, id: o.subOfferId, midToTrackId }) });
  await answered; // one renegotiation at a time per subscriber
}
function rewriteMsid(sdp, names) {
  const out = []; let mid = null; const lines = sdp.split('\r\n');
  const sections = []; let cur = [];
  for (const l of lines) { if (l.startsWith('m=')) { sections.push(cur); cur = []; } cur.push(l); }
  sections.push(cur);
  for (const sec of sections) {
    mid = sec.find((l) => l.startsWith('a=mid:'))?.slice(6);
    const name = mid != null && names.get(mid);
    for (const l of sec) {
      if (name && l.startsWith('a=msid:')) out.push(`a=msid:${name}`);
      else if (name && /^a=ssrc:\d+ msid:/.test(l)) out.push(l.replace(/msid:.*/, `msid:${name}`));
      else out.push(l);
    }
  }
  return out.join('\r\n');
}

async function onRequest(p, req) {
  const { case: kind, value } = req.message;
  if (kind === 'offer') {
    stats.offersFromClient += 1;
    const jsep = { type: 'offer', sdp: value.sdp };
    const body = p.pubJoined ? { request: 'configure' } : { request: 'joinandconfigure', ptype: 'publisher', room: janusRoom, id: p.sid, display: p.identity };
    const r = await janus.message(p.pubHandle, body, jsep);
    p.pubJoined = true;
    writeFileSync(`/tmp/voice-spike/logs/lk-${p.identity}-pub-offer${stats.offersFromClient}.sdp`, value.sdp);
    writeFileSync(`/tmp/voice-spike/logs/lk-${p.identity}-pub-answer${stats.offersFromClient}.sdp`, r.jsep.sdp);
    // Map the offer's m-sections to pending tracks by msid track id (= the AddTrackRequest cid).
    for (const sec of value.sdp.split('\r\nm=').slice(1)) {
      const mid = /a=mid:(\S+)/.exec(sec)?.[1]; const msid = /a=msid:\S+ (\S+)/.exec(sec)?.[1];
      const t = msid && p.tracks.get(msid);
      if (t && mid) t.info.mid = mid;
    }
    send(p, { case: 'answer', value: new SessionDescription({ type: 'answer', sdp: r.jsep.sdp, id: value.id }) });
    // A track whose m-section no longer sends (removeTrack + renegotiation) is how the client unpublishes.
    const sending = new Set(value.sdp.split('\r\nm=').slice(1).filter((sec) => /a=(sendonly|sendrecv)/.test(sec))
      .map((sec) => /a=msid:\S+ (\S+)/.exec(sec)?.[1]).filter(Boolean));
    const gone = [...p.tracks.entries()].filter(([cid, t]) => t.published && !sending.has(cid));
    for (const [cid, t] of gone) {
      p.tracks.delete(cid);
      stats.unpublished = (stats.unpublished ?? 0) + 1;
      for (const o of participants.values()) if (o !== p) enqueueSub(o, () => unsubscribe(o, p.sid, t.info.mid));
    }
    if (gone.length) broadcastUpdate(p);
    if (p.pubUp) setTimeout(() => feedChanged(p), 300);
  } else if (kind === 'answer') {
    await janus.message(p.subHandle, { request: 'start' }, { type: 'answer', sdp: value.sdp });
    p.onSubAnswer?.();
  } else if (kind === 'trickle') {
    const handle = value.target === SignalTarget.SUBSCRIBER ? p.subHandle : p.pubHandle;
    if (handle) await janus.trickle(handle, JSON.parse(value.candidateInit));
  } else if (kind === 'addTrack') {
    const info = new TrackInfo({ sid: sid('TR'), name: value.name, type: value.type, source: value.source, muted: value.muted, stream: value.stream });
    p.tracks.set(value.cid, { info, published: false });
    send(p, { case: 'trackPublished', value: new TrackPublishedResponse({ cid: value.cid, track: info }) });
  } else if (kind === 'mute') {
    stats.mutes += 1;
    for (const t of p.tracks.values()) if (t.info.sid === value.sid) t.info.muted = value.muted;
    broadcastUpdate(p);
  } else if (kind === 'ping') {
    send(p, { case: 'pong', value: value });
  } else if (kind === 'pingReq') {
    send(p, { case: 'pongResp', value: new Pong({ lastPingTimestamp: value.timestamp, timestamp: protoInt64.parse(Date.now()) }) });
  } else if (kind === 'leave') {
    p.ws.close(1000);
  } else {
    log('unhandled request', kind);
  }
}

async function onConnect(ws, url) {
  const identity = url.searchParams.get('access_token'); // spike: the token is the identity
  const p = { ws, identity, sid: sid('PA'), version: 1, state: ParticipantInfo_State.ACTIVE, joinedAt: Math.floor(Date.now() / 1000),
    tracks: new Map(), subscribed: new Set(), subQueue: Promise.resolve(), subOfferId: 0, pubJoined: false, pubUp: false };
  log('join', identity, 'protocol', url.searchParams.get('protocol'), 'sdk', url.searchParams.get('sdk'), url.searchParams.get('version'), 'auto_subscribe', url.searchParams.get('auto_subscribe'));
  p.pubHandle = await janus.attach();
  byHandle.set(p.pubHandle, { p, role: 'pub' });
  const others = [...participants.values()].map(info);
  participants.set(p.sid, p);
  send(p, { case: 'join', value: new JoinResponse({ room: roomInfo, participant: info(p), otherParticipants: others,
    serverInfo: new ServerInfo({ edition: ServerInfo_Edition.Standard, version: '1.9.0', protocol: 16, nodeId: 'embedded' }),
    subscriberPrimary: false, pingInterval: 5, pingTimeout: 15 }) });
  broadcastUpdate(p);
  enqueueSub(p, () => syncSubscriptions(p)); // feeds that were already up before this participant came
  let chain = Promise.resolve();
  ws.on('message', (raw) => { chain = chain.then(() => onRequest(p, SignalRequest.fromBinary(new Uint8Array(raw)))).catch((e) => log('request failed', e.message)); });
  ws.on('close', async () => {
    participants.delete(p.sid);
    p.state = ParticipantInfo_State.DISCONNECTED;
    broadcastUpdate(p);
    for (const h of [p.pubHandle, p.subHandle]) if (h) await janus.request({ janus: 'detach', session_id: janus.sessionId, handle_id: h }).catch(() => {});
  });
}

const lkDist = process.env.LK_UMD ?? new URL('../node_modules/lk216/dist/livekit-client.umd.js', import.meta.url);
const server = createServer((req, res) => {
  const url = new URL(req.url, 'http://x');
  if (url.pathname === '/livekit-client.umd.js') { res.setHeader('content-type', 'text/javascript'); return res.end(readFileSync(lkDist)); }
  if (url.pathname === '/rtc/validate') { res.statusCode = 200; return res.end('success'); }
  if (url.pathname !== '/') { log('http 404', url.pathname); res.statusCode = 404; return res.end('not found'); }
  res.setHeader('content-type', 'text/html');
  res.end('<!doctype html><title>lk</title><script src="/livekit-client.umd.js"></script>');
});
const wss = new WebSocketServer({ noServer: true });
server.on('upgrade', (req, socket, head) => {
  const url = new URL(req.url, 'http://x');
  if (url.pathname !== '/rtc') { log('ws refused', url.pathname); socket.end('HTTP/1.1 404 Not Found\r\ncontent-length: 0\r\n\r\n'); return; }
  wss.handleUpgrade(req, socket, head, (ws) => onConnect(ws, url));
});
await new Promise((r) => server.listen(7880, '127.0.0.1', r));
log('listening on 127.0.0.1:7880');
export function close() { server.close(); wss.close(); janus.close(); }
