import { useEffect, useState } from 'react';
import { useAuthStore } from '../stores/authStore';

/** Reads the stored session once; false until it is known whether someone is signed in. */
export function useRestoredSession(): boolean {
  const initFromStorage = useAuthStore((state) => state.initFromStorage);
  const [restored, setRestored] = useState(false);
  useEffect(() => {
    let live = true;
    initFromStorage()
      .catch((error: unknown) => console.warn('[app] stored session could not be restored', error))
      .finally(() => {
        if (live) setRestored(true);
      });
    return () => {
      live = false;
    };
  }, [initFromStorage]);
  return restored;
}
