// The end of a session the client cannot keep: no refresh possible after a 401, or an account banned
// from the whole platform. The page reloads into the sign-in screen, so callers wait forever.
import { reloadPage } from './pageReload';
import { sessionHooks } from './sessionHooks';
import { clearStoredSession } from './storedSession';

// Many requests can fail together; the first one signs out, the rest join it.
let signingOut: Promise<never> | null = null;

async function signOutAndReload(): Promise<void> {
  try {
    await sessionHooks.stopRealtime();
  } catch (error) {
    console.warn('[app] stopping the hub failed during forced sign-out', error);
  }
  try {
    await clearStoredSession();
  } catch (error) {
    console.warn('[app] clearing the stored session failed during forced sign-out', error);
  }
  reloadPage();
}

export function forceSignOut(): Promise<never> {
  if (!signingOut) {
    void signOutAndReload();
    signingOut = new Promise<never>(() => undefined);
  }
  return signingOut;
}

/** Forget a forced sign-out (tests, where the page does not really reload). */
export function resetForcedSignOut(): void {
  signingOut = null;
}
