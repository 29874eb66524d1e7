import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MockInstance } from 'vitest';
import { getLanguagePreference, setLanguagePreference } from '../i18n';
import { SETTINGS_KEY } from './settingsPersistence';
import { createSettingsStore } from './settingsStore';

/** An in-memory storage; `failWrites` makes every write throw like a full or blocked storage. */
function memoryStorage(initial: Record<string, string> = {}, failWrites = false): Storage {
  const items = new Map(Object.entries(initial));
  return {
    get length() {
      return items.size;
    },
    clear: () => {
      items.clear();
    },
    getItem: (key) => items.get(key) ?? null,
    key: (index) => [...items.keys()][index] ?? null,
    removeItem: (key) => {
      items.delete(key);
    },
    setItem: (key, value) => {
      if (failWrites) throw new Error('QuotaExceededError');
      items.set(key, value);
    },
  };
}

function stored(storage: Storage): unknown {
  return JSON.parse(storage.getItem(SETTINGS_KEY) ?? 'null');
}

let warn: MockInstance<typeof console.warn>;

beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  setLanguagePreference('system');
});

describe('settings persistence', () => {
  it('starts from the defaults and writes only the persisted fields, version 0', () => {
    const storage = memoryStorage();
    const store = createSettingsStore(storage);
    expect(store.getState()).toMatchObject({
      localePreference: 'system',
      noiseSuppressionEnabled: true,
      autoGainControlEnabled: false,
      roomSoundEffectsVolume: 50,
      pushToTalkShortcut: 'Alt+Shift+V',
      pushToTalkRegistrationStatus: 'idle',
    });
    expect(storage.getItem(SETTINGS_KEY)).toBeNull();

    store.getState().setPushToTalkRegistrationState('error', 'taken');
    expect(storage.getItem(SETTINGS_KEY)).toBeNull();

    store.getState().setInputGain(140);
    const written = stored(storage) as { state: Record<string, unknown>; version: number };
    expect(written.version).toBe(0);
    expect(written.state.inputGain).toBe(140);
    expect(Object.keys(written.state)).not.toContain('pushToTalkRegistrationStatus');
    expect(Object.keys(written.state)).not.toContain('pushToTalkRegistrationError');
  });

  it('round-trips every persisted change into a new store', () => {
    const storage = memoryStorage();
    const first = createSettingsStore(storage).getState();
    first.setLocalePreference('tr');
    first.setMicDeviceId('mic-2');
    first.setEchoCancellationEnabled(false);
    first.setVoiceActivationMode('push-to-talk');
    first.setPushToTalkShortcut('CommandOrControl+Shift+M');
    first.setMemberLocallyMuted('s1', 'u2', true);
    first.setMemberVolume('s1', 'u3', 150);

    expect(createSettingsStore(storage).getState()).toMatchObject({
      localePreference: 'tr',
      micDeviceId: 'mic-2',
      echoCancellationEnabled: false,
      voiceActivationMode: 'push-to-talk',
      pushToTalkShortcut: 'CommandOrControl+Shift+M',
      localMutedUsersByServer: { s1: ['u2'] },
      memberVolumesByServer: { s1: { u3: 150 } },
      pushToTalkRegistrationStatus: 'idle',
    });
  });

  const damaged: [string, string][] = [
    ['not JSON', '{"state": {'],
    ['not an object', '"settings"'],
    ['without state', '{"version": 0}'],
    ['of another version', '{"state": {"inputGain": 10}, "version": 1}'],
  ];
  it.each(damaged)('loads the defaults from a value %s and can still save', (_, value) => {
    const storage = memoryStorage({ [SETTINGS_KEY]: value });
    const store = createSettingsStore(storage);
    expect(store.getState().inputGain).toBe(100);
    expect(warn.mock.calls[0]?.[0]).toMatch(/^\[app\] stored settings /);

    store.getState().setOutputVolume(30);
    expect(stored(storage)).toMatchObject({
      state: { outputVolume: 30, inputGain: 100 },
      version: 0,
    });
  });

  it('lays stored members over the defaults whole, keeping defaults for missing or invalid ones', () => {
    const storage = memoryStorage({
      [SETTINGS_KEY]: JSON.stringify({
        state: {
          outputVolume: 40,
          localePreference: 'de',
          roomSoundEffectsVolume: 'loud',
          memberVolumesByServer: { s1: { u1: 20 } },
          localMutedUsersByServer: { s1: 'u1' },
          pushToTalkRegistrationStatus: 'registered',
        },
        version: 0,
      }),
    });
    expect(createSettingsStore(storage).getState()).toMatchObject({
      outputVolume: 40,
      localePreference: 'system',
      roomSoundEffectsVolume: 50,
      memberVolumesByServer: { s1: { u1: 20 } },
      localMutedUsersByServer: {},
      pushToTalkRegistrationStatus: 'idle',
      noiseSuppressionEnabled: true,
    });
  });

  it('works in memory when the storage refuses writes, warning on each change', () => {
    const store = createSettingsStore(memoryStorage({}, true));
    store.getState().setInputGain(10);
    store.getState().setInputGain(20);
    expect(store.getState().inputGain).toBe(20);
    expect(warn).toHaveBeenCalledTimes(2);
  });

  it('works in memory without any storage', () => {
    const store = createSettingsStore(null);
    store.getState().setNoiseSuppressionEnabled(false);
    expect(store.getState().noiseSuppressionEnabled).toBe(false);
    expect(warn).toHaveBeenCalledTimes(1);
  });
});

describe('settings rules', () => {
  const store = () => createSettingsStore(memoryStorage());

  it.each([
    [73.6, 74],
    [-5, 0],
    [250, 100],
    [Number.NaN, 50],
    [Number.POSITIVE_INFINITY, 50],
  ])('room sound volume %d is stored as %d', (value, expected) => {
    const settings = store();
    settings.getState().setRoomSoundEffectsVolume(value);
    expect(settings.getState().roomSoundEffectsVolume).toBe(expected);
  });

  it.each([
    [250, { s1: { u1: 200 } }],
    [-1, { s1: { u1: 0 } }],
    [99.6, {}],
    [100, {}],
    [Number.NaN, {}],
  ])('member volume %d leaves %j', (volume, expected) => {
    const settings = store();
    settings.getState().setMemberVolume('s1', 'u1', 50);
    settings.getState().setMemberVolume('s1', 'u1', volume);
    expect(settings.getState().memberVolumesByServer).toEqual(expected);
  });

  it('keeps other users when one volume returns to the default', () => {
    const settings = store();
    settings.getState().setMemberVolume('s1', 'u1', 50);
    settings.getState().setMemberVolume('s1', 'u2', 60);
    settings.getState().setMemberVolume('s1', 'u1', 100);
    expect(settings.getState().memberVolumesByServer).toEqual({ s1: { u2: 60 } });
  });

  it('mutes a user once per server and drops a server left empty', () => {
    const settings = store();
    const { setMemberLocallyMuted } = settings.getState();
    setMemberLocallyMuted('s1', 'u1', true);
    setMemberLocallyMuted('s1', 'u1', true);
    setMemberLocallyMuted('s1', 'u2', true);
    setMemberLocallyMuted('s2', 'u1', true);
    expect(settings.getState().localMutedUsersByServer).toEqual({ s1: ['u1', 'u2'], s2: ['u1'] });
    setMemberLocallyMuted('s2', 'u1', false);
    setMemberLocallyMuted('s1', 'u3', false);
    expect(settings.getState().localMutedUsersByServer).toEqual({ s1: ['u1', 'u2'] });
  });

  it('drives the interface language at start and on every change', () => {
    const storage = memoryStorage({
      [SETTINGS_KEY]: JSON.stringify({ state: { localePreference: 'en' }, version: 0 }),
    });
    const settings = createSettingsStore(storage);
    expect(getLanguagePreference()).toBe('en');
    settings.getState().setLocalePreference('tr');
    expect(getLanguagePreference()).toBe('tr');
  });
});
