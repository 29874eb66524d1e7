// An alternative "rnnoise-processor" meant to run the denoiser inside the audio thread. Nothing in the
// client loads this file or talks to it: the client uses /rnnoise-worklet.js, where RNNoise runs on
// the main thread. It ships only because the embedded asset table lists it, and it does no noise
// suppression at all: it copies its input to its output unchanged.
class RnnoisePassThroughProcessor extends AudioWorkletProcessor {
  process(inputs, outputs) {
    const input = inputs[0];
    const output = outputs[0];
    if (input && output) {
      for (let channel = 0; channel < output.length; channel++) {
        const source = input[channel];
        if (source) output[channel].set(source);
      }
    }
    return true;
  }
}

registerProcessor('rnnoise-processor', RnnoisePassThroughProcessor);
