import { useCallback, useRef, useState } from 'react';
import { describeFailure, toJson } from './format';

export type ActionState = 'idle' | 'running' | 'ok' | 'error';

export interface ActionResult {
  state: ActionState;
  text: string;
}

const IDLE: ActionResult = { state: 'idle', text: '' };

/**
 * Keeps what the latest run of an operation answered: the JSON of the answer (or what `present`
 * makes of it), or the failure's text. An older run that ends late does not overwrite a newer one.
 */
export function useAction() {
  const [result, setResult] = useState<ActionResult>(IDLE);
  const latestRun = useRef(0);

  const run = useCallback(
    async <T>(operation: () => Promise<T>, present: (value: T) => string = toJson) => {
      const id = ++latestRun.current;
      setResult({ state: 'running', text: '…' });
      try {
        const value = await operation();
        if (id === latestRun.current) setResult({ state: 'ok', text: present(value) });
      } catch (failure) {
        if (id === latestRun.current) setResult({ state: 'error', text: describeFailure(failure) });
      }
    },
    [],
  );

  return [result, run] as const;
}
