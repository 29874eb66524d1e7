// The first workspace load opens the first server when it ends. An invite opened meanwhile waits for
// that, or the first server would replace it on screen and the server list answered before the join
// would drop the joined server.
import { useAuthStore } from '../stores/authStore';

let settled: Promise<void> = Promise.resolve();
let settle: (() => void) | null = null;

/** Called when the first load starts; until `markFirstLoadSettled` the gate is shut. */
export function markFirstLoadStarted(): void {
  if (settle) return;
  settled = new Promise<void>((resolve) => {
    settle = resolve;
  });
}

/** Called when the first load ends, whether it succeeded or not, and at sign-out. */
export function markFirstLoadSettled(): void {
  settle?.();
  settle = null;
}

export function whenFirstLoadSettled(): Promise<void> {
  return settled;
}

// Between a sign-in and the workspace's first render the load has not started yet, but it will.
// A sign-out lets waiting invites go on, to find nobody signed in.
useAuthStore.subscribe((state, previous) => {
  if (state.isAuthenticated === previous.isAuthenticated) return;
  if (state.isAuthenticated) markFirstLoadStarted();
  else markFirstLoadSettled();
});
