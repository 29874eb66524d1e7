import { useId } from 'react';
import { useTranslation } from '../../core/i18n';
import type { ServerCommand } from '../../core/records';
import { CommandSuggestionRow } from './CommandSuggestionRow';
import './CommandSuggestions.css';

export interface CommandSuggestionsProps {
  commands: readonly ServerCommand[];
  activeIndex: number;
  onPick: (command: ServerCommand) => void;
  /** The listbox id, for the input's aria-controls; row i is `${id}-${i}`. */
  id?: string;
}

/**
 * The popover panel of matching commands; the composer places it above its input. The input keeps
 * the focus throughout: rows are picked on pointer press and highlighted by the composer's keys.
 */
export function CommandSuggestions({ commands, activeIndex, onPick, id }: CommandSuggestionsProps) {
  const { t } = useTranslation();
  const ownId = useId();
  const listId = id ?? ownId;
  if (commands.length === 0) return null;
  return (
    <div className="command-suggestions" data-testid="command-suggestions">
      <div className="command-suggestions__title" aria-hidden="true">
        {t('chat.slashSuggestions.title')}
      </div>
      <ul
        id={listId}
        role="listbox"
        aria-label={t('chat.slashSuggestions.aria')}
        className="command-suggestions__list"
      >
        {commands.map((command, index) => (
          <CommandSuggestionRow
            key={command.id}
            id={`${listId}-${String(index)}`}
            command={command}
            active={index === activeIndex}
            onPick={() => onPick(command)}
          />
        ))}
      </ul>
    </div>
  );
}
