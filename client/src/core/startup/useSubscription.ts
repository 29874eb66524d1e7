import { useEffect } from 'react';
import type { Unsubscribe } from '../host';

/**
 * Holds one host subscription for the life of the view. The unsubscribe function may arrive after
 * the view is gone; it is called at once then. Pass functions defined outside the view.
 */
export function useSubscription(
  subscribe: () => Promise<Unsubscribe>,
  onFailure: (error: unknown) => void,
): void {
  useEffect(() => {
    let live = true;
    let unsubscribe: Unsubscribe | null = null;
    subscribe()
      .then((stop) => {
        if (live) unsubscribe = stop;
        else stop();
      })
      .catch((error: unknown) => onFailure(error));
    return () => {
      live = false;
      unsubscribe?.();
    };
  }, [subscribe, onFailure]);
}
