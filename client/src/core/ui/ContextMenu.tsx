import { useMemo, useRef } from 'react';
import { Portal } from './Portal';
import { MenuList } from './MenuList';
import type { MenuEntry } from './menuEntries';
import { useDismiss } from './useDismiss';
import { useFloating } from './useFloating';
import { useFocusReturn } from './useFocusReturn';

export interface ContextMenuProps {
  /** Where the secondary click happened (client coordinates); null while closed. */
  position: { x: number; y: number } | null;
  onClose: () => void;
  entries: readonly MenuEntry[];
  label: string;
}

/**
 * A menu at the pointer, moved inward when it would cross the window's edge; closed by a choice,
 * Escape, a press elsewhere, a resize or the window losing focus.
 */
export function ContextMenu({ position, onClose, entries, label }: ContextMenuProps) {
  const listRef = useRef<HTMLDivElement>(null);
  const open = position !== null;
  const x = position?.x ?? 0;
  const y = position?.y ?? 0;
  const point = useMemo(() => ({ x, y }), [x, y]);
  const { style } = useFloating(open, listRef, { point });
  useDismiss(open, [listRef], onClose, { onWindowChange: true });
  useFocusReturn(open, listRef);
  if (!open) return null;
  return (
    <Portal>
      <MenuList ref={listRef} entries={entries} label={label} onClose={onClose} style={style} />
    </Portal>
  );
}
