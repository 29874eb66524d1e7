// Noise-suppression worklet: cuts the microphone into 480-sample frames (10 ms at 48 kHz), sends each
// frame to the main thread, where RNNoise (WebAssembly) cleans it, and plays the cleaned frames back in
// capture order after a small fixed delay. A frame whose answer is late plays raw instead, so the
// output never waits more than three frames (1440 samples). Frames are played exactly once, in order,
// and nothing is skipped to catch up.
//
// Port protocol (every sample buffer is transferred, never copied):
//   worklet -> main  { type: 'process',   id, buffer: Float32Array(480) }  clean this frame
//   main -> worklet  { type: 'processed', id, buffer: Float32Array(480) }  the cleaned frame
//   main -> worklet  { type: 'toggle',    enabled: boolean }                 process, or pass through

const FRAME_SIZE = 480;
const TARGET_DELAY_FRAMES = 2;
const MAX_PENDING_FRAMES = 6;

function asFrame(buffer) {
  if (buffer instanceof Float32Array) return buffer.length === FRAME_SIZE ? buffer : null;
  if (buffer instanceof ArrayBuffer && buffer.byteLength === FRAME_SIZE * 4) {
    return new Float32Array(buffer);
  }
  return null;
}

class RnnoiseProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.inputBuffer = new Float32Array(FRAME_SIZE);
    this.inputIndex = 0;
    this.currentFrame = null;
    this.readIndex = 0;
    this.enabled = true;
    this.pendingCount = 0;
    this.nextFrameId = 0;
    this.nextOutputFrameId = 0;
    this.fallbackFrames = new Map(); // id -> raw copy of a frame sent for processing
    this.readyFrames = new Map(); // id -> frame that may be played (cleaned, or raw bypass)
    this.port.onmessage = (event) => this.handleMessage(event.data);
  }

  handleMessage(message) {
    if (!message || typeof message !== 'object') return;
    if (message.type === 'processed') {
      this.receiveProcessed(message.id, message.buffer);
    } else if (message.type === 'toggle') {
      this.enabled = message.enabled === true;
    }
  }

  receiveProcessed(id, buffer) {
    this.pendingCount = Math.max(0, this.pendingCount - 1);
    // Not a frame id, or the frame already played from its raw copy: drop the late answer.
    if (typeof id !== 'number' || Number.isNaN(id) || id < this.nextOutputFrameId) return;
    const frame = asFrame(buffer);
    // A malformed answer is dropped too; the raw copy plays when the frame falls due.
    if (!frame) return;
    this.readyFrames.set(id, frame);
    this.fallbackFrames.delete(id);
  }

  queueFrame(frame) {
    const id = this.nextFrameId++;
    if (!this.enabled || this.pendingCount >= MAX_PENDING_FRAMES) {
      this.readyFrames.set(id, frame);
      return;
    }
    this.fallbackFrames.set(id, frame);
    const copy = frame.slice();
    this.port.postMessage({ type: 'process', id, buffer: copy }, [copy.buffer]);
    this.pendingCount++;
  }

  takeNextFrame() {
    const id = this.nextOutputFrameId;
    let frame = this.readyFrames.get(id);
    if (frame === undefined && this.nextFrameId - id > TARGET_DELAY_FRAMES) {
      frame = this.fallbackFrames.get(id);
    }
    if (frame === undefined) return null;
    this.readyFrames.delete(id);
    this.fallbackFrames.delete(id);
    this.nextOutputFrameId = id + 1;
    return frame;
  }

  process(inputs, outputs) {
    const input = inputs[0] && inputs[0][0];
    const output = outputs[0] && outputs[0][0];
    if (!input || !output) return true;

    for (let i = 0; i < output.length; i++) {
      if (this.currentFrame === null || this.readIndex >= FRAME_SIZE) {
        this.currentFrame = this.takeNextFrame();
        this.readIndex = 0;
      }
      output[i] = this.currentFrame === null ? 0 : this.currentFrame[this.readIndex++];

      this.inputBuffer[this.inputIndex++] = i < input.length ? input[i] : 0;
      if (this.inputIndex === FRAME_SIZE) {
        this.queueFrame(this.inputBuffer.slice());
        this.inputIndex = 0;
      }
    }
    return true;
  }
}

registerProcessor('rnnoise-processor', RnnoiseProcessor);
