// The persisted settings: local storage key "parlune-settings" holding {state, version: 0}. Reading is
// lenient: a stored member of the wrong shape keeps its initial value, and an unreadable or foreign
// value loads the defaults, so a damaged entry never stops the application from starting.
import type { LanguagePreference } from '../i18n';

export const SETTINGS_KEY = 'parlune-settings';
export const SETTINGS_VERSION = 0;

export type VoiceActivationMode = 'open-mic' | 'push-to-talk';

export interface PersistedSettings {
  localePreference: LanguagePreference;
  micDeviceId: string | null;
  outputDeviceId: string | null;
  noiseSuppressionEnabled: boolean;
  echoCancellationEnabled: boolean;
  autoGainControlEnabled: boolean;
  /** Percent, 0 to 200 on the slider. */
  inputGain: number;
  /** Percent, 0 to 100 on the slider. */
  outputVolume: number;
  /** 0 to 100. */
  roomSoundEffectsVolume: number;
  /** Server id to the users muted for this user only. */
  localMutedUsersByServer: Record<string, string[]>;
  /** Server id to user id to a playback volume 0 to 200; 100 is never stored. */
  memberVolumesByServer: Record<string, Record<string, number>>;
  voiceActivationMode: VoiceActivationMode;
  /** Accelerator text of the host. */
  pushToTalkShortcut: string;
}

export const DEFAULT_PUSH_TO_TALK_SHORTCUT = 'Alt+Shift+V';

export const initialPersistedSettings = (): PersistedSettings => ({
  localePreference: 'system',
  micDeviceId: null,
  outputDeviceId: null,
  noiseSuppressionEnabled: true,
  echoCancellationEnabled: true,
  autoGainControlEnabled: false,
  inputGain: 100,
  outputVolume: 100,
  roomSoundEffectsVolume: 50,
  localMutedUsersByServer: {},
  memberVolumesByServer: {},
  voiceActivationMode: 'open-mic',
  pushToTalkShortcut: DEFAULT_PUSH_TO_TALK_SHORTCUT,
});

export const PERSISTED_FIELDS = Object.keys(
  initialPersistedSettings(),
) as (keyof PersistedSettings)[];

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const isBoolean = (value: unknown) => typeof value === 'boolean';
const isFiniteNumber = (value: unknown) => typeof value === 'number' && Number.isFinite(value);
const isNullableText = (value: unknown) => value === null || typeof value === 'string';

const VALID: Readonly<Record<keyof PersistedSettings, (value: unknown) => boolean>> = {
  localePreference: (value) => value === 'system' || value === 'en' || value === 'tr',
  micDeviceId: isNullableText,
  outputDeviceId: isNullableText,
  noiseSuppressionEnabled: isBoolean,
  echoCancellationEnabled: isBoolean,
  autoGainControlEnabled: isBoolean,
  inputGain: isFiniteNumber,
  outputVolume: isFiniteNumber,
  roomSoundEffectsVolume: isFiniteNumber,
  localMutedUsersByServer: (value) =>
    isRecord(value) &&
    Object.values(value).every(
      (list) => Array.isArray(list) && list.every((id) => typeof id === 'string'),
    ),
  memberVolumesByServer: (value) =>
    isRecord(value) &&
    Object.values(value).every(
      (volumes) => isRecord(volumes) && Object.values(volumes).every(isFiniteNumber),
    ),
  voiceActivationMode: (value) => value === 'open-mic' || value === 'push-to-talk',
  pushToTalkShortcut: (value) => typeof value === 'string',
};

/**
 * The stored members laid over the initial values (a member replaces the initial one whole). A value
 * that cannot be read, or was written by another version, gives the initial values.
 */
export function readPersistedSettings(stored: string | null): PersistedSettings {
  const settings = initialPersistedSettings();
  if (stored === null) return settings;
  let parsed: unknown;
  try {
    parsed = JSON.parse(stored);
  } catch (error) {
    console.warn('[app] stored settings are not readable; using the defaults', error);
    return settings;
  }
  if (!isRecord(parsed) || !isRecord(parsed.state)) {
    console.warn('[app] stored settings have an unknown shape; using the defaults');
    return settings;
  }
  if (parsed.version !== SETTINGS_VERSION) {
    console.warn(
      `[app] stored settings of version ${String(parsed.version)} are not migrated; using the defaults`,
    );
    return settings;
  }
  const state = parsed.state;
  for (const field of PERSISTED_FIELDS) {
    if (!(field in state)) continue;
    if (VALID[field](state[field])) Object.assign(settings, { [field]: state[field] });
    else console.warn(`[app] stored setting ${field} is not valid; keeping its default`);
  }
  return settings;
}

export function serializePersistedSettings(settings: PersistedSettings): string {
  const state = Object.fromEntries(PERSISTED_FIELDS.map((field) => [field, settings[field]]));
  return JSON.stringify({ state, version: SETTINGS_VERSION });
}
