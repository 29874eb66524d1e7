// Who is signed in. The token pair and the stored user change only through these actions.
import { create } from 'zustand';
import type { User } from '../records';
import {
  clearStoredSession,
  loadStoredTokens,
  readStoredUser,
  storeSession,
  writeStoredUser,
} from '../session/storedSession';
import { sessionHooks } from '../session/sessionHooks';

export interface AuthState {
  user: User | null;
  isAuthenticated: boolean;
  setAuth: (user: User, accessToken: string, refreshToken: string) => Promise<void>;
  updateUser: (fields: Partial<User>) => void;
  /** Signed in when the stored session holds both the user and an access token; no request. */
  initFromStorage: () => Promise<void>;
  logout: () => Promise<void>;
}

async function ignoringFailure(step: () => Promise<void>, what: string): Promise<void> {
  try {
    await step();
  } catch (error) {
    console.warn(`[app] ${what} failed during sign-out`, error);
  }
}

export const useAuthStore = create<AuthState>()((set, get) => ({
  user: null,
  isAuthenticated: false,

  setAuth: async (user, accessToken, refreshToken) => {
    await storeSession({ user, accessToken, refreshToken });
    set({ user, isAuthenticated: true });
  },

  updateUser: (fields) => {
    const current = get().user;
    if (!current) return;
    const user = { ...current, ...fields };
    writeStoredUser(user);
    set({ user });
  },

  initFromStorage: async () => {
    const user = readStoredUser();
    const { accessToken } = await loadStoredTokens();
    if (user && accessToken) set({ user, isAuthenticated: true });
  },

  logout: async () => {
    await ignoringFailure(sessionHooks.leaveVoice, 'leaving voice');
    await ignoringFailure(sessionHooks.stopRealtime, 'stopping the hub');
    await ignoringFailure(clearStoredSession, 'clearing the stored session');
    sessionHooks.resetSignedInStores();
    set({ user: null, isAuthenticated: false });
  },
}));
