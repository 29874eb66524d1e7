// Injected into each headless page: raw RTCPeerConnection plumbing the Node driver calls through evaluate().
window.spike = {
  pcs: {},
  tracks: {},
  newPc(name) {
    const pc = new RTCPeerConnection({ bundlePolicy: 'max-bundle' });
    this.pcs[name] = pc;
    this.tracks[name] = [];
    pc.onicecandidate = (e) => window.onCandidate(name, e.candidate ? JSON.stringify(e.candidate.toJSON()) : null);
    pc.ontrack = (e) => {
      this.tracks[name].push({ mid: e.transceiver.mid, kind: e.track.kind, trackId: e.track.id, streamIds: e.streams.map((s) => s.id) });
      const el = new Audio(); el.srcObject = e.streams[0] || new MediaStream([e.track]); el.muted = true; el.play().catch(() => {});
    };
    return true;
  },
  async addMic(name) {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    this.pcs[name].addTransceiver(stream.getAudioTracks()[0], { direction: 'sendonly', streams: [stream] });
    return stream.getAudioTracks()[0].id;
  },
  addDataChannel(name, label) { this.pcs[name].createDataChannel(label, { ordered: true }); return true; },
  async offer(name) {
    const pc = this.pcs[name];
    const o = await pc.createOffer();
    await pc.setLocalDescription(o);
    return { type: o.type, sdp: o.sdp };
  },
  async setRemote(name, jsep) { await this.pcs[name].setRemoteDescription(jsep); return true; },
  async answer(name, jsep) {
    const pc = this.pcs[name];
    await pc.setRemoteDescription(jsep);
    const a = await pc.createAnswer();
    await pc.setLocalDescription(a);
    return { type: a.type, sdp: a.sdp };
  },
  state(name) { const pc = this.pcs[name]; return { ice: pc.iceConnectionState, conn: pc.connectionState, sig: pc.signalingState }; },
  mids(name) { return this.pcs[name].getTransceivers().map((t) => ({ mid: t.mid, dir: t.currentDirection, kind: t.receiver.track.kind })); },
  async inbound(name) {
    const out = [];
    (await this.pcs[name].getStats()).forEach((r) => {
      if (r.type === 'inbound-rtp' && r.kind === 'audio') out.push({ mid: r.mid, packetsReceived: r.packetsReceived, bytesReceived: r.bytesReceived, audioLevel: r.audioLevel, trackIdentifier: r.trackIdentifier });
    });
    return out;
  },
  async outbound(name) {
    const out = [];
    (await this.pcs[name].getStats()).forEach((r) => { if (r.type === 'outbound-rtp' && r.kind === 'audio') out.push({ mid: r.mid, packetsSent: r.packetsSent }); });
    return out;
  },
};
