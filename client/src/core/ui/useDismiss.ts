import { useEffect, useRef } from 'react';
import type { RefObject } from 'react';

export interface DismissOptions {
  /** Also close when the window is resized or loses focus (menus placed at a point). */
  onWindowChange?: boolean;
}

/** Calls `onDismiss` on a press outside every one of `inside` while `active`. */
export function useDismiss(
  active: boolean,
  inside: readonly RefObject<HTMLElement | null>[],
  onDismiss: () => void,
  { onWindowChange = false }: DismissOptions = {},
): void {
  const latest = useRef({ inside, onDismiss });
  useEffect(() => {
    latest.current = { inside, onDismiss };
  });

  useEffect(() => {
    if (!active) return;
    const dismiss = () => {
      latest.current.onDismiss();
    };
    const onPress = (event: PointerEvent | MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node)) return;
      if (latest.current.inside.some((ref) => ref.current?.contains(target))) return;
      dismiss();
    };
    document.addEventListener('pointerdown', onPress, true);
    if (onWindowChange) {
      window.addEventListener('resize', dismiss);
      window.addEventListener('blur', dismiss);
    }
    return () => {
      document.removeEventListener('pointerdown', onPress, true);
      window.removeEventListener('resize', dismiss);
      window.removeEventListener('blur', dismiss);
    };
  }, [active, onWindowChange]);
}
