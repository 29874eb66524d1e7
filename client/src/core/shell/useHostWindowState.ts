import { useEffect, useState } from 'react';
import {
  hasHostBridge,
  isWindowFocused,
  isWindowMaximized,
  onWindowFocusChanged,
  onWindowResized,
} from '../host';
import type { Unsubscribe, WindowSize } from '../host';

export interface HostWindowState {
  /** null until first read (or when it could not be read). */
  focused: boolean | null;
  maximized: boolean | null;
  size: WindowSize | null;
}

export type HostWindowEvent =
  { kind: 'focusChanged'; focused: boolean } | { kind: 'resized'; size: WindowSize };

async function readFocusAndMaximized() {
  const [focused, maximized] = await Promise.all([
    isWindowFocused().catch(() => null),
    isWindowMaximized().catch(() => null),
  ]);
  return { focused, maximized };
}

/**
 * Follows the host window: focus from the focus-change notification, size and maximised state from
 * the resize notification (the maximised state is read again after every resize).
 */
export function useHostWindowState(onEvent?: (event: HostWindowEvent) => void) {
  const [state, setState] = useState<HostWindowState>({
    focused: null,
    maximized: null,
    size: null,
  });

  useEffect(() => {
    if (!hasHostBridge()) return undefined;
    let active = true;
    const unsubscribes: Unsubscribe[] = [];
    const keep = (unsubscribe: Unsubscribe) => {
      if (active) unsubscribes.push(unsubscribe);
      else unsubscribe();
    };
    const warn = (what: string) => (failure: unknown) =>
      console.warn(`[app] window ${what} subscription failed`, failure);

    void readFocusAndMaximized().then((read) => {
      if (active) setState((current) => ({ ...current, ...read }));
    });
    onWindowFocusChanged((focused) => {
      setState((current) => ({ ...current, focused }));
      onEvent?.({ kind: 'focusChanged', focused });
    })
      .then(keep)
      .catch(warn('focus'));
    onWindowResized((size) => {
      setState((current) => ({ ...current, size }));
      onEvent?.({ kind: 'resized', size });
      isWindowMaximized()
        .then((maximized) => {
          if (active) setState((current) => ({ ...current, maximized }));
        })
        .catch(() => undefined);
    })
      .then(keep)
      .catch(warn('resize'));

    return () => {
      active = false;
      for (const unsubscribe of unsubscribes) unsubscribe();
    };
  }, [onEvent]);

  return state;
}
