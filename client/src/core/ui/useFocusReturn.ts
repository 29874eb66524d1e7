import { useLayoutEffect, useRef } from 'react';
import type { RefObject } from 'react';

/**
 * While `active`, moves focus into the layer (the `initial` element, else `fallback`) and, when the
 * layer closes or goes away, gives it back to whatever held it before, as long as that is still on
 * the page.
 */
export function useFocusReturn(
  active: boolean,
  fallback: RefObject<HTMLElement | null>,
  initial?: RefObject<HTMLElement | null>,
): void {
  const opener = useRef<HTMLElement | null>(null);

  // Given back in the layout pass rather than in a cleanup: React puts the focus back where it was
  // after the DOM changes of a commit, which would undo a move made during them.
  useLayoutEffect(() => {
    if (active) {
      opener.current =
        document.activeElement instanceof HTMLElement ? document.activeElement : null;
      (initial?.current ?? fallback.current)?.focus();
      return;
    }
    giveBack(opener);
  }, [active, fallback, initial]);

  useLayoutEffect(
    () => () => {
      giveBack(opener);
    },
    [],
  );
}

function giveBack(opener: RefObject<HTMLElement | null>): void {
  const element = opener.current;
  opener.current = null;
  if (element?.isConnected) element.focus();
}
