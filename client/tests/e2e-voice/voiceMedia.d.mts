export const SAMPLE_RATE: number;
export const TONES: Readonly<{ first: number; second: number; third: number }>;
export function toneSamples(frequency: number, count: number, offset?: number): Int16Array;
export function toneFile(frequency: number): string;
export function toneShare(samples: Int16Array, frequency: number): number;
export function mediaFlags(tone?: number): string[];
export function installAudioProbe(): void;
/** Each asked frequency's peak and the spectrum's median, in dB. */
export interface Spectrum {
  peaks: Record<number, number>;
  floor: number;
}
export function heardTones(spectrum: Spectrum, frequencies: readonly number[]): number[];
