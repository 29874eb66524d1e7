import { useCallback, useEffect, useRef, useState } from 'react';

export interface Running {
  running: boolean;
  /** Starts the task unless one of this control is still running. */
  run: (task: () => Promise<unknown>) => void;
}

/** One request at a time for one control: its button shows the flag and ignores presses meanwhile. */
export function useRunning(): Running {
  const [running, setRunning] = useState(false);
  const busy = useRef(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const run = useCallback((task: () => Promise<unknown>) => {
    if (busy.current) return;
    busy.current = true;
    setRunning(true);
    void task()
      .catch((error: unknown) => {
        console.warn('[app] a people action failed', error);
      })
      .finally(() => {
        busy.current = false;
        if (mounted.current) setRunning(false);
      });
  }, []);

  return { running, run };
}
