import { useId, useRef, useState } from 'react';
import type { KeyboardEvent } from 'react';
import { Search } from 'lucide-react';
import { useTranslation } from '../i18n';
import { Portal } from '../ui/Portal';
import { useFocusReturn } from '../ui/useFocusReturn';
import { openSwitcherEntry, useIsCurrentEntry } from './openSwitcherEntry';
import { clampHighlight, matchSwitcherEntries, moveHighlight } from './quickSwitcherEntries';
import type { SwitcherEntry } from './quickSwitcherEntries';
import { SwitcherRow } from './SwitcherRow';
import { useSwitcherEntries } from './useSwitcherEntries';
import './QuickSwitcher.css';

export interface QuickSwitcherPanelProps {
  onClose: () => void;
}

export function QuickSwitcherPanel({ onClose }: QuickSwitcherPanelProps) {
  const { t } = useTranslation();
  const entries = useSwitcherEntries();
  const isCurrent = useIsCurrentEntry();
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const listId = useId();
  useFocusReturn(true, inputRef);

  const rows = matchSwitcherEntries(entries, query);
  const highlighted = clampHighlight(highlight, rows.length);
  const rowId = (index: number) => `${listId}-${String(index)}`;

  const open = (entry: SwitcherEntry | undefined) => {
    if (!entry) return;
    openSwitcherEntry(entry);
    onClose();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setHighlight(moveHighlight(highlighted, event.key === 'ArrowDown' ? 1 : -1, rows.length));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      open(rows[highlighted]);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    }
  };

  return (
    <Portal>
      <div className="switcher-layer">
        <div className="switcher-backdrop" aria-hidden="true" onPointerDown={onClose} />
        <div
          className="switcher"
          role="dialog"
          aria-modal="true"
          aria-label={t('quickSwitcher.placeholder')}
          data-testid="quick-switcher"
        >
          <div className="switcher__search">
            <Search size={16} strokeWidth={1.75} aria-hidden="true" />
            <input
              ref={inputRef}
              className="switcher__input"
              role="combobox"
              aria-expanded="true"
              aria-controls={listId}
              aria-autocomplete="list"
              aria-activedescendant={rows.length > 0 ? rowId(highlighted) : undefined}
              placeholder={t('quickSwitcher.placeholder')}
              value={query}
              spellCheck={false}
              autoComplete="off"
              onChange={(event) => setQuery(event.target.value)}
              onKeyDown={onKeyDown}
              data-testid="quick-switcher-input"
            />
          </div>
          <ul className="switcher__list" id={listId} role="listbox">
            {rows.map((entry, index) => (
              <SwitcherRow
                key={entry.key}
                id={rowId(index)}
                entry={entry}
                highlighted={index === highlighted}
                current={isCurrent(entry)}
                onHover={() => setHighlight(index)}
                onOpen={() => open(entry)}
              />
            ))}
          </ul>
          {rows.length === 0 ? <p className="switcher__empty">{t('quickSwitcher.empty')}</p> : null}
          <footer className="switcher__footer" aria-hidden="true">
            <span>
              <kbd>↑</kbd>
              <kbd>↓</kbd> {t('quickSwitcher.navigate')}
            </span>
            <span>
              <kbd>Enter</kbd> {t('quickSwitcher.open')}
            </span>
            <span>
              <kbd>Esc</kbd> {t('quickSwitcher.close')}
            </span>
          </footer>
        </div>
      </div>
    </Portal>
  );
}
