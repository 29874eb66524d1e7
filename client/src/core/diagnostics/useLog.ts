import { useCallback, useRef, useState } from 'react';
import { toJson } from './format';

export interface LogEntry {
  id: number;
  at: Date;
  text: string;
}

const LIMIT = 100;

/** A bounded list of received messages, newest last. */
export function useLog() {
  const [entries, setEntries] = useState<readonly LogEntry[]>([]);
  const nextId = useRef(0);

  const append = useCallback((value: unknown) => {
    const entry: LogEntry = {
      id: nextId.current++,
      at: new Date(),
      text: typeof value === 'string' ? value : toJson(value),
    };
    setEntries((current) => [...current, entry].slice(-LIMIT));
  }, []);

  const clear = useCallback(() => setEntries([]), []);

  return { entries, append, clear } as const;
}
