// The agreements catalogue for the registration form: loaded on demand, once it has succeeded.
import { useCallback, useRef, useState } from 'react';
import { legalApi } from '../api/legalApi';
import type { LegalDocument } from '../records';
import { describeError } from '../session';

export type LegalCatalogState =
  | { status: 'idle' }
  | { status: 'loading' }
  | { status: 'loaded'; documents: LegalDocument[] }
  | { status: 'failed'; message: string };

export interface LegalCatalog {
  state: LegalCatalogState;
  /** Loads the catalogue unless it is loaded or on its way. */
  ensureLoaded: () => void;
}

export function useLegalCatalog(): LegalCatalog {
  const [state, setState] = useState<LegalCatalogState>({ status: 'idle' });
  // The status as of the last change, for deciding whether to load without waiting for a render.
  const status = useRef<LegalCatalogState['status']>('idle');

  const ensureLoaded = useCallback(() => {
    if (status.current === 'loaded' || status.current === 'loading') return;
    const update = (next: LegalCatalogState) => {
      status.current = next.status;
      setState(next);
    };
    update({ status: 'loading' });
    legalApi.getCatalog().then(
      (catalog) => update({ status: 'loaded', documents: catalog.documents }),
      (error: unknown) =>
        update({ status: 'failed', message: describeError(error, 'login.error.legalUnavailable') }),
    );
  }, []);

  return { state, ensureLoaded };
}
