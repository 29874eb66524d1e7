import { useRef } from 'react';
import type { RefObject } from 'react';
import { Portal } from './Portal';
import { MenuList } from './MenuList';
import type { MenuEntry } from './menuEntries';
import { useDismiss } from './useDismiss';
import { useFloating } from './useFloating';
import { useFocusReturn } from './useFocusReturn';
import type { Alignment, Placement } from './floating';

export interface MenuProps {
  open: boolean;
  onClose: () => void;
  /** The button that opened the menu; the menu sits beside it and focus returns to it. */
  anchor: RefObject<HTMLElement | null>;
  entries: readonly MenuEntry[];
  label: string;
  placement?: Placement;
  alignment?: Alignment;
}

/** A menu opened from a button, closed by a choice, Escape, Tab or a press outside. */
export function Menu({
  open,
  onClose,
  anchor,
  entries,
  label,
  placement = 'bottom',
  alignment = 'start',
}: MenuProps) {
  const listRef = useRef<HTMLDivElement>(null);
  const { style } = useFloating(open, listRef, { anchor, placement, alignment });
  useDismiss(open, [listRef, anchor], onClose);
  useFocusReturn(open, anchor);
  if (!open) return null;
  return (
    <Portal>
      <MenuList ref={listRef} entries={entries} label={label} onClose={onClose} style={style} />
    </Portal>
  );
}
