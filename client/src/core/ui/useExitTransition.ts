import { useEffect, useState } from 'react';

function prefersReducedMotion(): boolean {
  return typeof window.matchMedia === 'function'
    ? window.matchMedia('(prefers-reduced-motion: reduce)').matches
    : false;
}

/**
 * Keeps a closing layer on the page for its exit motion, then lets it go. With reduced motion it goes
 * at once.
 */
export function useExitTransition(
  open: boolean,
  durationMs: number,
): { mounted: boolean; closing: boolean } {
  const [mounted, setMounted] = useState(open);
  if (open && !mounted) setMounted(true);

  const instant = prefersReducedMotion();
  if (!open && mounted && instant) setMounted(false);

  useEffect(() => {
    if (open || !mounted || instant) return;
    const timer = setTimeout(() => {
      setMounted(false);
    }, durationMs);
    return () => {
      clearTimeout(timer);
    };
  }, [open, mounted, instant, durationMs]);

  const closing = !open && mounted && !instant;
  return { mounted: open || closing, closing };
}
