// The stored session: the token pair in the credential storage (the host's in the desktop app, local
// storage in a browser) and the signed-in user in local storage. Tokens are kept in memory after the
// first read so that every request does not cross the bridge.
import { tokenStorage } from '../host';
import type { AuthResponse, User } from '../records';
import { parseStoredUser } from './storedUser';

export const USER_KEY = 'user';
export const VOICE_RESUME_KEY = 'parlune.voice.resume';

export interface StoredTokens {
  accessToken: string | null;
  refreshToken: string | null;
}

let cached: StoredTokens | null = null;
// Counts clears, so work that started before a sign-out can tell that its session is gone.
let clearCount = 0;

function cleaned(value: string | null | undefined): string | null {
  const trimmed = value?.trim() ?? '';
  return trimmed === '' ? null : trimmed;
}

export async function loadStoredTokens(): Promise<StoredTokens> {
  if (cached) return cached;
  let pair: Awaited<ReturnType<typeof tokenStorage.load>> = null;
  try {
    pair = await tokenStorage.load();
  } catch (error) {
    console.warn('[app] stored session could not be read', error);
  }
  cached = { accessToken: cleaned(pair?.accessToken), refreshToken: cleaned(pair?.refreshToken) };
  return cached;
}

export async function storeTokens(accessToken: string, refreshToken: string): Promise<void> {
  cached = { accessToken, refreshToken };
  await tokenStorage.save({ accessToken, refreshToken });
}

function localStore(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function readStoredUser(): User | null {
  return parseStoredUser(localStore()?.getItem(USER_KEY) ?? null);
}

export function writeStoredUser(user: User): void {
  localStore()?.setItem(USER_KEY, JSON.stringify(user));
}

export async function storeSession(answer: AuthResponse): Promise<void> {
  await storeTokens(answer.accessToken, answer.refreshToken);
  writeStoredUser(answer.user);
}

/** Removes the token pair, the user and the voice resume record. */
export async function clearStoredSession(): Promise<void> {
  clearCount += 1;
  cached = { accessToken: null, refreshToken: null };
  localStore()?.removeItem(USER_KEY);
  try {
    window.sessionStorage.removeItem(VOICE_RESUME_KEY);
  } catch {
    // No session storage: nothing to remove.
  }
  await tokenStorage.clear();
}

/** Forget the in-memory copy (tests, and a page whose storage changed underneath). */
export function forgetCachedTokens(): void {
  cached = null;
}

/** Changes whenever the stored session is cleared. */
export function storedSessionGeneration(): number {
  return clearCount;
}
