import { useLayoutEffect } from 'react';
import type { RefObject } from 'react';

/**
 * While `active`, moves focus into the layer (the `initial` element, else `fallback`) and, when the
 * layer goes away, gives it back to whatever held it before, as long as that is still on the page.
 */
export function useFocusReturn(
  active: boolean,
  fallback: RefObject<HTMLElement | null>,
  initial?: RefObject<HTMLElement | null>,
): void {
  useLayoutEffect(() => {
    if (!active) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    (initial?.current ?? fallback.current)?.focus();
    return () => {
      if (opener?.isConnected) opener.focus();
    };
  }, [active, fallback, initial]);
}
