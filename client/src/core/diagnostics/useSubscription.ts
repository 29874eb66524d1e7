import { useEffect } from 'react';
import type { Unsubscribe } from '../host';

/** Subscribes while the component is mounted; the subscription promise may settle after unmount. */
export function useSubscription<T>(
  subscribe: (handler: (payload: T) => void) => Promise<Unsubscribe>,
  handler: (payload: T) => void,
  what: string,
): void {
  useEffect(() => {
    let active = true;
    let unsubscribe: Unsubscribe | null = null;
    subscribe((payload) => {
      if (active) handler(payload);
    })
      .then((stop) => {
        if (active) unsubscribe = stop;
        else stop();
      })
      .catch((failure: unknown) => console.warn(`[app] ${what} subscription failed`, failure));
    return () => {
      active = false;
      unsubscribe?.();
    };
  }, [subscribe, handler, what]);
}
