import { useId, useRef } from 'react';
import type { KeyboardEvent, ReactNode } from 'react';
import './Tabs.css';

export interface TabItem<T extends string> {
  value: T;
  label: string;
  icon?: ReactNode;
  /** A counter or dot after the label. */
  trailing?: ReactNode;
}

export interface TabsProps<T extends string> {
  /** The accessible name of the tab list. */
  label: string;
  items: readonly TabItem<T>[];
  value: T;
  onValueChange: (value: T) => void;
  /** Vertical lists (settings navigation) move with Up and Down instead of Left and Right. */
  orientation?: 'horizontal' | 'vertical';
  className?: string;
  /** The selected tab's panel. */
  children?: ReactNode;
}

/** Tabs that follow the arrow keys (wrapping), Home and End; only the selected tab is in the Tab order. */
export function Tabs<T extends string>({
  label,
  items,
  value,
  onValueChange,
  orientation = 'horizontal',
  className,
  children,
}: TabsProps<T>) {
  const baseId = useId();
  const listRef = useRef<HTMLDivElement>(null);
  const tabId = (item: T) => `${baseId}-tab-${item}`;
  const panelId = `${baseId}-panel`;
  const [previousKey, nextKey] =
    orientation === 'horizontal' ? ['ArrowLeft', 'ArrowRight'] : ['ArrowUp', 'ArrowDown'];

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const current = items.findIndex((item) => item.value === value);
    let next: number;
    if (event.key === nextKey) next = current + 1;
    else if (event.key === previousKey) next = current - 1;
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = items.length - 1;
    else return;
    event.preventDefault();
    const target = items[(next + items.length) % items.length];
    if (!target) return;
    onValueChange(target.value);
    listRef.current?.querySelector<HTMLElement>(`[id="${tabId(target.value)}"]`)?.focus();
  };

  return (
    <div className={['tabs', `tabs--${orientation}`, className].filter(Boolean).join(' ')}>
      <div
        ref={listRef}
        role="tablist"
        aria-label={label}
        aria-orientation={orientation}
        className="tabs__list"
        onKeyDown={onKeyDown}
      >
        {items.map((item) => {
          const selected = item.value === value;
          return (
            <button
              key={item.value}
              id={tabId(item.value)}
              type="button"
              role="tab"
              aria-selected={selected}
              aria-controls={selected ? panelId : undefined}
              tabIndex={selected ? 0 : -1}
              className="tabs__tab"
              onClick={() => {
                onValueChange(item.value);
              }}
            >
              {item.icon ? (
                <span className="tabs__icon" aria-hidden="true">
                  {item.icon}
                </span>
              ) : null}
              <span className="tabs__label">{item.label}</span>
              {item.trailing}
            </button>
          );
        })}
      </div>
      {children !== undefined ? (
        <div
          id={panelId}
          role="tabpanel"
          aria-labelledby={tabId(value)}
          tabIndex={0}
          className="tabs__panel"
        >
          {children}
        </div>
      ) : null}
    </div>
  );
}
