// What runs inside the benchmark's pages. Playwright serialises these functions, so they use nothing
// from outside their own bodies.
/* global window, document, navigator, performance, AudioContext, MediaStream, Audio, MutationObserver */

/**
 * A microphone the page plays beeps into, and onset detectors on what it sends and what it receives.
 *
 * getUserMedia's audio becomes an oscillator behind a gain node that stays at zero until beep() opens
 * it at a scheduled audio-clock time, so the page knows the beep's first sample exactly. Under it,
 * background(true) adds a quiet low tone, below the detectors' threshold, that keeps the encoder
 * sending as a room's noise does; without it the gaps are digital silence and Opus's DTX pauses the
 * stream between beeps, as it does between words in a quiet room. Every remote audio track feeds the
 * `remote` detector; every microphone stream handed out feeds the `local` one, the same page plumbing
 * without the network in between. Received audio reaches the detector through a MediaStreamSource in
 * an AudioContext, the way the client plays it (livekit-client's webAudioMix).
 *
 * A detector's analyser holds the last 8192 samples (171 ms); each poll finds the first loud sample in
 * it and dates it from the context's clock, so a late poll does not blur the onset as long as it runs
 * within that window (a busy page's timers can lag by tens of milliseconds). Both contexts turn their
 * clock into wall-clock time through Chromium's output timestamps (performance.timeOrigin +
 * performanceTime), which carry the same output latency on every page, so it cancels in a difference.
 * The error: the window's end is read as currentTime, up to a render quantum (2.7 ms) off the
 * analyser's newest sample, and each output timestamp, renewed every audio callback, jitters by under
 * 1 ms; beeps dated this way in their own context came out within 2.1 ms of their schedule.
 */
export function installVoiceBench({ frequency, amplitude, threshold, background }) {
  const SAMPLE_RATE = 48000;
  const WINDOW = 8192;
  const POLL_MS = 5;
  // The gain opens this far ahead of the call, so the schedule is never in the audio clock's past.
  const LEAD_SECONDS = 0.05;

  // Wall-clock milliseconds of a context time: the context's last output timestamp, extended.
  const wallTime = (context, time) => {
    const stamp = context.getOutputTimestamp();
    return performance.timeOrigin + stamp.performanceTime + (time - stamp.contextTime) * 1000;
  };

  const microphone = new AudioContext({ sampleRate: SAMPLE_RATE });
  const oscillator = microphone.createOscillator();
  oscillator.frequency.value = frequency;
  const gate = microphone.createGain();
  gate.gain.value = 0;
  oscillator.connect(gate);
  oscillator.start();
  const hum = microphone.createOscillator();
  hum.frequency.value = background.frequency;
  const humLevel = microphone.createGain();
  humLevel.gain.value = 0;
  hum.connect(humLevel);
  hum.start();

  const listener = new AudioContext({ sampleRate: SAMPLE_RATE });
  const detector = () => {
    const analyser = listener.createAnalyser();
    analyser.fftSize = WINDOW;
    // Quiet until a poll has seen a whole window below the threshold; a beep then opens one onset.
    return { analyser, armed: false, lastEnd: null, onsets: [], stalls: 0 };
  };
  const detectors = { local: detector(), remote: detector() };
  const samples = new Float32Array(WINDOW);
  const poll = (state) => {
    const end = listener.currentTime;
    state.analyser.getFloatTimeDomainData(samples);
    // A render between the two readings would misdate the window: the next poll takes it.
    if (listener.currentTime !== end || end === 0) return;
    const windowSeconds = WINDOW / SAMPLE_RATE;
    const covered = state.lastEnd !== null && end - state.lastEnd < windowSeconds;
    state.lastEnd = end;
    const first = samples.findIndex((sample) => Math.abs(sample) > threshold);
    if (first < 0) {
      state.armed = true;
      return;
    }
    if (!state.armed) return;
    state.armed = false;
    // Without overlap with the last poll's window the onset may lie before this one.
    if (!covered || first === 0) {
      state.stalls += 1;
      return;
    }
    state.onsets.push(wallTime(listener, end - (WINDOW - first) / SAMPLE_RATE));
  };
  setInterval(() => {
    poll(detectors.local);
    poll(detectors.remote);
  }, POLL_MS);

  const listen = (track, state) => {
    const stream = new MediaStream([track]);
    // Chromium routes a remote track into Web Audio only while a media element plays it too.
    const element = new Audio();
    element.muted = true;
    element.srcObject = stream;
    element.play().catch(() => undefined);
    listener.createMediaStreamSource(stream).connect(state.analyser);
    listener.resume().catch(() => undefined);
  };

  const Native = window.RTCPeerConnection;
  window.RTCPeerConnection = class extends Native {
    constructor(configuration) {
      super(configuration);
      this.addEventListener('track', (event) => {
        if (event.track.kind === 'audio') listen(event.track, detectors.remote);
      });
    }
  };

  const openCamera = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
  navigator.mediaDevices.getUserMedia = async (constraints) => {
    if (!constraints?.audio || constraints.video) return openCamera(constraints);
    await microphone.resume();
    const destination = microphone.createMediaStreamDestination();
    destination.channelCount = 1;
    gate.connect(destination);
    humLevel.connect(destination);
    const [track] = destination.stream.getAudioTracks();
    listen(track, detectors.local);
    return destination.stream;
  };

  window.__parluneVoiceBench = {
    /** Opens the gate for `ms`; answers the wall-clock time of the beep's first sample. */
    beep(ms) {
      const start = microphone.currentTime + LEAD_SECONDS;
      gate.gain.setValueAtTime(amplitude, start);
      gate.gain.setValueAtTime(0, start + ms / 1000);
      return wallTime(microphone, start);
    },
    /** Turns the quiet tone under the beeps on or off. */
    background(on) {
      humLevel.gain.setValueAtTime(on ? background.amplitude : 0, microphone.currentTime);
    },
    onsets: () => ({
      local: [...detectors.local.onsets],
      remote: [...detectors.remote.onsets],
      stalls: detectors.local.stalls + detectors.remote.stalls,
    }),
  };
}

/**
 * Starts timing a join: from the next click's event time to the moment the voice stage's chip reads
 * `connectedText`, in the page's own clock. window.__parluneJoinTimer then resolves to the milliseconds.
 */
export function armJoinTimer(connectedText) {
  window.__parluneJoinTimer = new Promise((resolve) => {
    let clickedAt = null;
    document.addEventListener(
      'click',
      (event) => {
        clickedAt = event.timeStamp;
      },
      { capture: true, once: true },
    );
    const connected = () =>
      document.querySelector('[data-testid="voice-stage-chip"]')?.textContent === connectedText;
    const observer = new MutationObserver(() => {
      if (clickedAt === null || !connected()) return;
      observer.disconnect();
      resolve(performance.now() - clickedAt);
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}
