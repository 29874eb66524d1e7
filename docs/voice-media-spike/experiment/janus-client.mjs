// Minimal Janus API client over WebSocket (subprotocol "janus-protocol"): transactions, acks, events.
import { WebSocket } from 'ws';
import { randomUUID } from 'node:crypto';

export class JanusClient {
  constructor(url, log) {
    this.url = url;
    this.log = log;
    this.pending = new Map();
    this.listeners = new Set();
    this.ackOnly = new Set(); // trickle is answered by an ack alone
  }
  async open() {
    this.ws = new WebSocket(this.url, 'janus-protocol');
    await new Promise((res, rej) => { this.ws.once('open', res); this.ws.once('error', rej); });
    this.ws.on('message', (raw) => {
      const msg = JSON.parse(raw.toString());
      this.log('in', msg);
      const waiter0 = msg.janus === 'ack' && this.ackOnly.has(msg.transaction) && this.pending.get(msg.transaction);
      if (waiter0) { this.ackOnly.delete(msg.transaction); this.pending.delete(msg.transaction); waiter0(msg); return; }
      if (msg.janus === 'ack') return;
      const waiter = msg.transaction && this.pending.get(msg.transaction);
      if (waiter) { this.pending.delete(msg.transaction); waiter(msg); }
      for (const l of this.listeners) l(msg);
    });
    const created = await this.request({ janus: 'create' });
    this.sessionId = created.data.id;
    this.keepalive = setInterval(() => this.request({ janus: 'keepalive', session_id: this.sessionId }).catch(() => {}), 20000);
  }
  request(msg, timeoutMs = 10000) {
    const transaction = randomUUID();
    if (msg.janus === 'trickle') this.ackOnly.add(transaction);
    const full = { ...msg, transaction };
    this.log('out', full);
    return new Promise((resolve, reject) => {
      const t = setTimeout(() => { this.pending.delete(transaction); reject(new Error(`janus timeout: ${JSON.stringify(msg).slice(0, 120)}`)); }, timeoutMs);
      this.pending.set(transaction, (m) => { clearTimeout(t); m.janus === 'error' ? reject(new Error(JSON.stringify(m.error))) : resolve(m); });
      this.ws.send(JSON.stringify(full));
    });
  }
  async attach(plugin = 'janus.plugin.videoroom') {
    const r = await this.request({ janus: 'attach', plugin, session_id: this.sessionId });
    return r.data.id;
  }
  // Plugin message: resolves with the synchronous "success" or the asynchronous "event" (after "ack").
  message(handleId, body, jsep) {
    return this.request({ janus: 'message', session_id: this.sessionId, handle_id: handleId, body, ...(jsep ? { jsep } : {}) });
  }
  trickle(handleId, candidate) {
    // Browser RTCIceCandidateInit JSON is taken as is; null means end of candidates.
    const c = candidate ? candidate : { completed: true };
    return this.request({ janus: 'trickle', session_id: this.sessionId, handle_id: handleId, candidate: c });
  }
  on(fn) { this.listeners.add(fn); return () => this.listeners.delete(fn); }
  waitFor(pred, timeoutMs = 15000) {
    return new Promise((resolve, reject) => {
      const t = setTimeout(() => { off(); reject(new Error('waitFor timeout')); }, timeoutMs);
      const off = this.on((m) => { if (pred(m)) { clearTimeout(t); off(); resolve(m); } });
    });
  }
  close() { clearInterval(this.keepalive); this.ws.close(); }
}
