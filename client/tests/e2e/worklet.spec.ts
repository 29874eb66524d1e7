import { expect, test } from '@playwright/test';

// The noise-suppression worklet in a real AudioWorkletGlobalScope: it loads, registers its name, and
// with nobody answering its frames plays the raw input exactly 1440 samples late.
test('the noise-suppression worklet runs in a real audio thread', async ({ page }) => {
  await page.goto('/');
  const result = await page.evaluate(async () => {
    const length = 48000 / 10;
    const context = new OfflineAudioContext({ numberOfChannels: 1, length, sampleRate: 48000 });
    await context.audioWorklet.addModule('/rnnoise-worklet.js');
    const input = context.createBuffer(1, length, 48000);
    const samples = input.getChannelData(0);
    for (let k = 0; k < length; k++) samples[k] = Math.fround((k % 1000) / 2000 + 0.01);
    const source = context.createBufferSource();
    source.buffer = input;
    const node = new AudioWorkletNode(context, 'rnnoise-processor', {
      numberOfInputs: 1,
      numberOfOutputs: 1,
      outputChannelCount: [1],
    });
    source.connect(node).connect(context.destination);
    source.start();
    const rendered = (await context.startRendering()).getChannelData(0);
    let silentHead = true;
    for (let j = 0; j < 1440; j++) if (rendered[j] !== 0) silentHead = false;
    let mismatches = 0;
    for (let j = 1440; j < length; j++) if (rendered[j] !== samples[j - 1440]) mismatches++;
    return { silentHead, mismatches };
  });
  expect(result).toEqual({ silentHead: true, mismatches: 0 });
});

test('the in-thread processor script also registers', async ({ page }) => {
  await page.goto('/');
  const registered = await page.evaluate(async () => {
    const context = new OfflineAudioContext({
      numberOfChannels: 1,
      length: 128,
      sampleRate: 48000,
    });
    await context.audioWorklet.addModule('/rnnoise-processor.js');
    return new AudioWorkletNode(context, 'rnnoise-processor') instanceof AudioWorkletNode;
  });
  expect(registered).toBe(true);
});
