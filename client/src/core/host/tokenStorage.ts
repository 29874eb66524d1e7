// The stored session's token pair. In the desktop application the host keeps it in the platform's
// credential storage; in a browser page it lives in local storage.
import { hasHostBridge, invokeHost } from './bridge';
import { parseTokenPair } from './payloads';
import type { TokenPair } from './types';

export const ACCESS_TOKEN_KEY = 'accessToken';
export const REFRESH_TOKEN_KEY = 'refreshToken';

function browserStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export const tokenStorage = {
  /** The stored pair, or null when none (or only half of one) is stored. */
  async load(): Promise<TokenPair | null> {
    if (hasHostBridge()) return parseTokenPair(await invokeHost('credentials.load'));
    const storage = browserStorage();
    if (!storage) return null;
    return parseTokenPair({
      accessToken: storage.getItem(ACCESS_TOKEN_KEY),
      refreshToken: storage.getItem(REFRESH_TOKEN_KEY),
    });
  },

  async save(tokens: TokenPair): Promise<void> {
    if (hasHostBridge()) {
      await invokeHost('credentials.save', {
        accessToken: tokens.accessToken,
        refreshToken: tokens.refreshToken,
      });
      return;
    }
    const storage = browserStorage();
    if (!storage) throw new Error('Local storage is not available.');
    storage.setItem(ACCESS_TOKEN_KEY, tokens.accessToken);
    storage.setItem(REFRESH_TOKEN_KEY, tokens.refreshToken);
  },

  async clear(): Promise<void> {
    if (hasHostBridge()) {
      await invokeHost('credentials.clear');
      return;
    }
    const storage = browserStorage();
    storage?.removeItem(ACCESS_TOKEN_KEY);
    storage?.removeItem(REFRESH_TOKEN_KEY);
  },
};
