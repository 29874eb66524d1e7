import type { ReactNode } from 'react';

export interface MenuItem {
  kind?: 'item';
  id: string;
  label: string;
  icon?: ReactNode;
  /** A short hint on the right, for example a key combination. */
  hint?: string;
  /** Drawn in the danger colour: deleting, leaving, banning. */
  danger?: boolean;
  disabled?: boolean;
  /** Set on every item of a pick-one group (presence, sort order): marks the chosen one. */
  checked?: boolean;
  /** One of several independent on/off items (role toggles): announced as a checkbox, and choosing
   * it keeps the menu open so the item can show its request running. */
  multiple?: boolean;
  onSelect: () => void;
}

export interface MenuSeparator {
  kind: 'separator';
  id: string;
}

export type MenuEntry = MenuItem | MenuSeparator;

export function isMenuItem(entry: MenuEntry): entry is MenuItem {
  return entry.kind !== 'separator';
}
