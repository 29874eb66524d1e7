// The presence the user chose, kept across restarts under "presencePreference".
import { create } from 'zustand';
import { isPresence } from '../records';
import type { Presence } from '../records';

export const PRESENCE_PREFERENCE_KEY = 'presencePreference';

export interface PresencePreferenceState {
  preference: Presence;
  setPreference: (preference: Presence) => void;
  /** Forgets the choice: the key is removed and the preference is `online` again. */
  reset: () => void;
}

function localStore(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

/** The stored choice when it is one of the four presences, else `online`. */
export function readStoredPresencePreference(storage: Storage | null = localStore()): Presence {
  let stored: string | null = null;
  try {
    stored = storage?.getItem(PRESENCE_PREFERENCE_KEY) ?? null;
  } catch {
    // Unreadable storage counts as nothing stored.
  }
  return isPresence(stored) ? stored : 'online';
}

function writeStored(change: (storage: Storage) => void): void {
  const storage = localStore();
  if (!storage) return;
  try {
    change(storage);
  } catch (error) {
    console.warn('[app] presence preference could not be stored', error);
  }
}

export const usePresencePreferenceStore = create<PresencePreferenceState>()((set) => ({
  preference: readStoredPresencePreference(),

  setPreference: (preference) => {
    writeStored((storage) => {
      storage.setItem(PRESENCE_PREFERENCE_KEY, preference);
    });
    set({ preference });
  },

  reset: () => {
    writeStored((storage) => {
      storage.removeItem(PRESENCE_PREFERENCE_KEY);
    });
    set({ preference: 'online' });
  },
}));
