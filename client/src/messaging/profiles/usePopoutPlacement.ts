import { useLayoutEffect, useState } from 'react';
import type { CSSProperties, RefObject } from 'react';
import type { AnchorRect } from '../../core/stores/profilePopoutStore';
import { placePopout, POPOUT_ASSUMED_SIZE } from './popoutPlacement';
import type { PopoutSize } from './popoutPlacement';

/** Fixed-position style beside the anchor, placed again whenever the popout's own size changes. */
export function usePopoutPlacement(
  panel: RefObject<HTMLElement | null>,
  anchor: AnchorRect,
): CSSProperties {
  const [size, setSize] = useState<PopoutSize>(POPOUT_ASSUMED_SIZE);

  useLayoutEffect(() => {
    const element = panel.current;
    if (!element) return;
    const measure = () => {
      const measured = { width: element.offsetWidth, height: element.offsetHeight };
      // Nothing laid out yet (or no layout at all): keep the assumed size.
      if (measured.width === 0 || measured.height === 0) return;
      setSize((current) =>
        current.width === measured.width && current.height === measured.height ? current : measured,
      );
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => {
      observer.disconnect();
    };
  }, [panel]);

  const { top, left } = placePopout(anchor, size, {
    width: window.innerWidth,
    height: window.innerHeight,
  });
  return { position: 'fixed', top, left };
}
