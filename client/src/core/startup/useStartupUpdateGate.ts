// Runs the startup update gate against the host: check, and install when a newer release exists.
import { useEffect, useReducer, useState } from 'react';
import { checkForAppUpdate, installAppUpdate, isDesktopFlag, onUpdaterProgress } from '../host';
import { describeError } from '../session/describeError';
import {
  checkingUpdateGate,
  idleUpdateGate,
  UPDATE_GATE_SAFETY_MS,
  updateGateReducer,
} from './updateGate';
import type { UpdateGateEvent, UpdateGateState } from './updateGate';

export interface StartupUpdateGate {
  state: UpdateGateState;
  retry: () => void;
  skip: () => void;
}

type GateAction = UpdateGateEvent | { kind: 'restart' };

function reducer(state: UpdateGateState, action: GateAction): UpdateGateState {
  return action.kind === 'restart' ? checkingUpdateGate() : updateGateReducer(state, action);
}

async function runGate(feed: (event: UpdateGateEvent) => void): Promise<void> {
  let found = false;
  try {
    const update = await checkForAppUpdate();
    if (!update) {
      feed({ kind: 'noUpdate' });
      return;
    }
    found = true;
    feed({ kind: 'updateFound', version: update.version, notes: update.notes });
    await installAppUpdate();
  } catch (error) {
    if (found) console.warn('[app] startup update install failed', error);
    feed({ kind: 'failed', detail: describeError(error, 'app.updater.downloadFailed') });
  }
}

/** Desktop only: in a browser the gate is open from the start. */
export function useStartupUpdateGate(): StartupUpdateGate {
  const desktop = isDesktopFlag();
  const [state, dispatch] = useReducer(reducer, desktop ? checkingUpdateGate() : idleUpdateGate);
  const [retries, setRetries] = useState(0);

  useEffect(() => {
    if (!desktop) return undefined;
    let live = true;
    let unsubscribe: (() => void) | null = null;
    const feed = (event: UpdateGateEvent) => {
      if (!live) return;
      // Once the gate is decided the timer has nothing left to skip.
      if (event.kind !== 'progress') window.clearTimeout(timer);
      dispatch(event);
    };
    dispatch({ kind: 'restart' });
    const timer = window.setTimeout(() => {
      console.warn('[app] startup updater check exceeded safety timeout, skipping');
      feed({ kind: 'safetyTimeout' });
    }, UPDATE_GATE_SAFETY_MS);
    onUpdaterProgress((payload) => feed({ kind: 'progress', payload }))
      .then((stop) => {
        if (live) unsubscribe = stop;
        else stop();
      })
      .catch((error: unknown) => console.warn('[app] updater progress subscription failed', error))
      .finally(() => {
        if (live) void runGate(feed);
      });
    return () => {
      live = false;
      window.clearTimeout(timer);
      unsubscribe?.();
    };
  }, [desktop, retries]);

  return {
    state,
    retry: () => setRetries((count) => count + 1),
    skip: () => dispatch({ kind: 'skip' }),
  };
}
