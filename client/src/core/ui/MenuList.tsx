import { useEffect, useRef } from 'react';
import type { CSSProperties, KeyboardEvent, Ref } from 'react';
import { Check } from 'lucide-react';
import { lowerCase } from '../i18n';
import { isMenuItem } from './menuEntries';
import type { MenuEntry, MenuItem } from './menuEntries';
import './Menu.css';

export type MenuCloseReason = 'select' | 'escape' | 'tab';

export interface MenuListProps {
  entries: readonly MenuEntry[];
  /** The menu's accessible name. */
  label: string;
  onClose: (reason: MenuCloseReason) => void;
  ref?: Ref<HTMLDivElement>;
  style?: CSSProperties;
}

/**
 * The keyboard-driven list inside Menu and ContextMenu: arrows move (and wrap), Home and End jump,
 * Enter or Space choose, Escape and Tab close, a letter moves to the next item starting with it.
 */
export function MenuList({ entries, label, onClose, ref, style }: MenuListProps) {
  const listRef = useRef<HTMLDivElement | null>(null);

  // After the layout pass, so the owner has already noted who held the focus before the menu.
  useEffect(() => {
    const items = enabledItems(listRef.current);
    (items.find((item) => item.getAttribute('aria-checked') === 'true') ?? items[0])?.focus();
  }, []);

  const choose = (item: MenuItem) => {
    if (item.disabled) return;
    if (!item.multiple) onClose('select');
    item.onSelect();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const items = enabledItems(listRef.current);
    const current = items.findIndex((item) => item === document.activeElement);
    const focusAt = (index: number) => {
      items[(index + items.length) % items.length]?.focus();
    };
    switch (event.key) {
      case 'ArrowDown':
        focusAt(current + 1);
        break;
      case 'ArrowUp':
        focusAt(current < 0 ? -1 : current - 1);
        break;
      case 'Home':
        focusAt(0);
        break;
      case 'End':
        focusAt(-1);
        break;
      case 'Enter':
      case ' ': {
        const entry = entries.find((candidate) => candidate.id === items[current]?.dataset.menuId);
        if (entry && isMenuItem(entry)) choose(entry);
        break;
      }
      case 'Escape':
        onClose('escape');
        break;
      case 'Tab':
        onClose('tab');
        return;
      default: {
        if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) return;
        const letter = lowerCase(event.key);
        const order = [...items.slice(current + 1), ...items.slice(0, current + 1)];
        order.find((item) => lowerCase(item.textContent.trim()).startsWith(letter))?.focus();
      }
    }
    event.preventDefault();
    event.stopPropagation();
  };

  return (
    <div
      ref={(element) => {
        listRef.current = element;
        if (typeof ref === 'function') ref(element);
        else if (ref) ref.current = element;
      }}
      role="menu"
      aria-label={label}
      className="menu"
      style={style}
      onKeyDown={onKeyDown}
    >
      {entries.map((entry) =>
        isMenuItem(entry) ? (
          <button
            key={entry.id}
            type="button"
            role={menuItemRole(entry)}
            aria-checked={entry.checked}
            aria-disabled={entry.disabled ? true : undefined}
            tabIndex={-1}
            data-menu-id={entry.id}
            className={`menu__item${entry.danger ? ' menu__item--danger' : ''}`}
            onClick={() => {
              choose(entry);
            }}
            onPointerMove={(event) => {
              if (!entry.disabled) event.currentTarget.focus();
            }}
          >
            <span className="menu__icon" aria-hidden="true">
              {entry.checked ? <Check /> : entry.icon}
            </span>
            <span className="menu__label">{entry.label}</span>
            {entry.hint ? <kbd className="menu__hint">{entry.hint}</kbd> : null}
          </button>
        ) : (
          <div key={entry.id} role="separator" className="menu__separator" />
        ),
      )}
    </div>
  );
}

function menuItemRole(item: MenuItem): string {
  if (item.checked === undefined) return 'menuitem';
  return item.multiple ? 'menuitemcheckbox' : 'menuitemradio';
}

function enabledItems(list: HTMLElement | null): HTMLElement[] {
  if (!list) return [];
  return [...list.querySelectorAll<HTMLElement>('[data-menu-id]')].filter(
    (item) => item.getAttribute('aria-disabled') !== 'true',
  );
}
