// The audio probe (voiceMedia.mjs) through Playwright: which participants' tones reach a page.
import { expect } from '@playwright/test';
import type { Page } from '@playwright/test';
import { heardTones, installAudioProbe } from './voiceMedia.mjs';
import type { Spectrum } from './voiceMedia.mjs';

declare global {
  interface Window {
    __parluneVoiceProbe?: { spectrum: (frequencies: number[]) => Promise<Spectrum> };
  }
}

/** Installs the probe into every document the page loads from now on, reloads included. */
export async function addAudioProbe(page: Page): Promise<void> {
  await page.addInitScript(installAudioProbe);
}

/** The tones among `all` that the page hears now. */
export async function tonesHeard(page: Page, all: readonly number[]): Promise<number[]> {
  const spectrum = await page.evaluate(
    async (frequencies) => {
      const probe = window.__parluneVoiceProbe;
      if (!probe) throw new Error('the audio probe is not installed');
      return probe.spectrum(frequencies);
    },
    [...all],
  );
  return heardTones(spectrum, all);
}

/** Waits (media takes a while to settle) until the page hears exactly `heard` among `all`. */
export async function expectHearing(
  page: Page,
  heard: readonly number[],
  all: readonly number[],
  timeout = 30_000,
): Promise<void> {
  await expect
    .poll(() => tonesHeard(page, all), { timeout, intervals: [250, 500, 1000] })
    .toEqual([...heard].sort((a, b) => a - b));
}
