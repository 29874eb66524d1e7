import { useLayoutEffect } from 'react';
import type { RefObject } from 'react';

/**
 * Moves focus into `layer` when it appears and back to the element that had it (the anchor) when it
 * goes, unless the user has since put the focus somewhere else: a press outside that closed the
 * popout must leave the focus where it landed.
 */
export function useFocusHandback(layer: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = layer.current;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    element?.focus();
    return () => {
      const active = document.activeElement;
      const lost = active === null || active === document.body || element?.contains(active);
      if (lost && opener?.isConnected) opener.focus();
    };
  }, [layer]);
}
