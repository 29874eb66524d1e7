import { useEffect, useRef } from 'react';
import type { RefObject } from 'react';

/**
 * Asks to close on a press outside the popout, Escape, a window resize or a scroll anywhere but
 * inside the popout itself (the anchor it points at may have moved away).
 */
export function usePopoutDismiss(
  panel: RefObject<HTMLElement | null>,
  onDismiss: () => void,
): void {
  const latest = useRef(onDismiss);
  useEffect(() => {
    latest.current = onDismiss;
  });

  useEffect(() => {
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (panel.current?.contains(target) ?? false);
    const dismiss = () => {
      latest.current();
    };
    const onPress = (event: PointerEvent) => {
      if (!inside(event.target)) dismiss();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      dismiss();
    };
    const onScroll = (event: Event) => {
      if (!inside(event.target)) dismiss();
    };
    document.addEventListener('pointerdown', onPress, true);
    document.addEventListener('keydown', onKey);
    document.addEventListener('scroll', onScroll, true);
    window.addEventListener('resize', dismiss);
    return () => {
      document.removeEventListener('pointerdown', onPress, true);
      document.removeEventListener('keydown', onKey);
      document.removeEventListener('scroll', onScroll, true);
      window.removeEventListener('resize', dismiss);
    };
  }, [panel]);
}
