// The user's settings: language, audio devices and processing, voice mode and push-to-talk, and the
// per-server local mutes and volumes. Persisted fields are written back after every change; the
// push-to-talk registration state lives only in memory.
import { create } from 'zustand';
import type { StoreApi, UseBoundStore } from 'zustand';
import { setLanguagePreference } from '../i18n';
import type { LanguagePreference } from '../i18n';
import {
  PERSISTED_FIELDS,
  SETTINGS_KEY,
  readPersistedSettings,
  serializePersistedSettings,
} from './settingsPersistence';
import type { PersistedSettings, VoiceActivationMode } from './settingsPersistence';

export type PushToTalkRegistrationStatus = 'idle' | 'registered' | 'error' | 'unsupported';

export interface SettingsState extends PersistedSettings {
  pushToTalkRegistrationStatus: PushToTalkRegistrationStatus;
  pushToTalkRegistrationError: string | null;

  setLocalePreference: (localePreference: LanguagePreference) => void;
  setMicDeviceId: (deviceId: string | null) => void;
  setOutputDeviceId: (deviceId: string | null) => void;
  setNoiseSuppressionEnabled: (enabled: boolean) => void;
  setEchoCancellationEnabled: (enabled: boolean) => void;
  setAutoGainControlEnabled: (enabled: boolean) => void;
  setInputGain: (percent: number) => void;
  setOutputVolume: (percent: number) => void;
  /** Rounded and clamped to 0..100; a value that is not a finite number stores 50. */
  setRoomSoundEffectsVolume: (volume: number) => void;
  /** Adds the user once or removes them; a server left with nobody is dropped. */
  setMemberLocallyMuted: (serverId: string, userId: string, muted: boolean) => void;
  /** Rounded and clamped to 0..200 (not finite counts as 100); 100, the default, is not stored. */
  setMemberVolume: (serverId: string, userId: string, volume: number) => void;
  setVoiceActivationMode: (mode: VoiceActivationMode) => void;
  setPushToTalkShortcut: (shortcut: string) => void;
  setPushToTalkRegistrationState: (
    status: PushToTalkRegistrationStatus,
    error?: string | null,
  ) => void;
}

export const DEFAULT_MEMBER_VOLUME = 100;

function clampRounded(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, Math.round(value)));
}

export function roomSoundEffectsVolumeOf(value: number): number {
  return Number.isFinite(value) ? clampRounded(value, 0, 100) : 50;
}

export function memberVolumeOf(value: number): number {
  return Number.isFinite(value) ? clampRounded(value, 0, 200) : DEFAULT_MEMBER_VOLUME;
}

function withoutEntry<T>(map: Record<string, T>, key: string): Record<string, T> {
  return Object.fromEntries(Object.entries(map).filter(([entryKey]) => entryKey !== key));
}

function mutedUsersAfter(
  byServer: Record<string, string[]>,
  serverId: string,
  userId: string,
  muted: boolean,
): Record<string, string[]> {
  const current = byServer[serverId] ?? [];
  const others = current.filter((id) => id !== userId);
  const next = muted ? [...others, userId] : others;
  return next.length === 0 ? withoutEntry(byServer, serverId) : { ...byServer, [serverId]: next };
}

function volumesAfter(
  byServer: Record<string, Record<string, number>>,
  serverId: string,
  userId: string,
  volume: number,
): Record<string, Record<string, number>> {
  const others = withoutEntry(byServer[serverId] ?? {}, userId);
  const next = volume === DEFAULT_MEMBER_VOLUME ? others : { ...others, [userId]: volume };
  return Object.keys(next).length === 0
    ? withoutEntry(byServer, serverId)
    : { ...byServer, [serverId]: next };
}

function browserStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function readStored(storage: Storage | null): string | null {
  try {
    return storage?.getItem(SETTINGS_KEY) ?? null;
  } catch (error) {
    console.warn('[app] stored settings could not be read; using the defaults', error);
    return null;
  }
}

function persistedChanged(before: SettingsState, after: SettingsState): boolean {
  return PERSISTED_FIELDS.some((field) => before[field] !== after[field]);
}

/**
 * A settings store reading from and writing to `storage` (null: memory only, with a warning on each
 * change). The store also drives the interface language, now and after every change.
 */
export function createSettingsStore(
  storage: Storage | null,
): UseBoundStore<StoreApi<SettingsState>> {
  const store = create<SettingsState>()((set, get) => ({
    ...readPersistedSettings(readStored(storage)),
    pushToTalkRegistrationStatus: 'idle',
    pushToTalkRegistrationError: null,

    setLocalePreference: (localePreference) => {
      set({ localePreference });
    },
    setMicDeviceId: (micDeviceId) => {
      set({ micDeviceId });
    },
    setOutputDeviceId: (outputDeviceId) => {
      set({ outputDeviceId });
    },
    setNoiseSuppressionEnabled: (noiseSuppressionEnabled) => {
      set({ noiseSuppressionEnabled });
    },
    setEchoCancellationEnabled: (echoCancellationEnabled) => {
      set({ echoCancellationEnabled });
    },
    setAutoGainControlEnabled: (autoGainControlEnabled) => {
      set({ autoGainControlEnabled });
    },
    setInputGain: (inputGain) => {
      set({ inputGain });
    },
    setOutputVolume: (outputVolume) => {
      set({ outputVolume });
    },
    setRoomSoundEffectsVolume: (volume) => {
      set({ roomSoundEffectsVolume: roomSoundEffectsVolumeOf(volume) });
    },
    setMemberLocallyMuted: (serverId, userId, muted) => {
      set({
        localMutedUsersByServer: mutedUsersAfter(
          get().localMutedUsersByServer,
          serverId,
          userId,
          muted,
        ),
      });
    },
    setMemberVolume: (serverId, userId, volume) => {
      set({
        memberVolumesByServer: volumesAfter(
          get().memberVolumesByServer,
          serverId,
          userId,
          memberVolumeOf(volume),
        ),
      });
    },
    setVoiceActivationMode: (voiceActivationMode) => {
      set({ voiceActivationMode });
    },
    setPushToTalkShortcut: (pushToTalkShortcut) => {
      set({ pushToTalkShortcut });
    },
    setPushToTalkRegistrationState: (pushToTalkRegistrationStatus, error = null) => {
      set({ pushToTalkRegistrationStatus, pushToTalkRegistrationError: error });
    },
  }));

  store.subscribe((state, previous) => {
    if (state.localePreference !== previous.localePreference)
      setLanguagePreference(state.localePreference);
    if (!persistedChanged(previous, state)) return;
    try {
      if (!storage) throw new Error('local storage is not available');
      storage.setItem(SETTINGS_KEY, serializePersistedSettings(state));
    } catch (error) {
      console.warn('[app] settings could not be saved; they last until the page closes', error);
    }
  });
  setLanguagePreference(store.getState().localePreference);
  return store;
}

export const useSettingsStore = createSettingsStore(browserStorage());
