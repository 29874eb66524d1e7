// Slash commands in the channel composer: suggestions while the command word is being typed, the
// command picked from them, and which command a send would run.
import { useCallback, useState } from 'react';
import type { KeyboardEvent } from 'react';
import {
  isAmbiguous,
  parseCommand,
  resolveCommand,
  slashContext,
  suggestCommands,
  takeCommandSuggestion,
} from '../../admin/commands/slashCommands';
import { formattingLocale, useTranslation } from '../../core/i18n';
import type { ServerCommand } from '../../core/records';
import { useServerStore } from '../../core/stores/serverStore';
import type { CommandState } from './useComposerSend';

const NO_COMMANDS: readonly ServerCommand[] = [];

export interface ComposerCommands extends CommandState {
  suggestions: ServerCommand[];
  activeIndex: number;
  /** Applies the change a taken suggestion makes to the text. */
  take: (command: ServerCommand) => void;
  handleKey: (event: KeyboardEvent) => boolean;
  forget: () => void;
}

interface CommandDraft {
  value: string;
  caret: number;
  replace: (text: string, caret: number) => void;
}

export function useComposerCommands(
  serverId: string | null,
  draft: CommandDraft,
): ComposerCommands {
  const { language } = useTranslation();
  const commands = useServerStore((state) =>
    serverId ? (state.commands[serverId] ?? NO_COMMANDS) : NO_COMMANDS,
  );
  const [picked, setPicked] = useState<{ id: string; name: string } | null>(null);
  const [activeIndex, setActiveIndex] = useState(0);
  const [dismissedAt, setDismissedAt] = useState<string | null>(null);

  const { value, caret, replace } = draft;
  const parsed = parseCommand(value);
  // The pick is forgotten as soon as the typed name is no longer the picked command's name.
  const pickHolds = picked !== null && parsed?.name === picked.name;
  if (picked && !pickHolds) setPicked(null);
  const chosenId = pickHolds ? picked.id : null;
  const context = slashContext(value, caret);
  const contextKey = context ? `${value}\u0000${String(caret)}` : null;
  const suggestions =
    context && contextKey !== dismissedAt
      ? suggestCommands(commands, context.query, formattingLocale(language))
      : [];
  const boundedIndex = suggestions.length === 0 ? 0 : Math.min(activeIndex, suggestions.length - 1);

  const take = (command: ServerCommand) => {
    if (!context) return;
    const next = takeCommandSuggestion(value, context, command);
    setPicked({ id: command.id, name: command.name });
    setActiveIndex(0);
    replace(next.text, next.caret);
  };

  const handleKey = (event: KeyboardEvent): boolean => {
    if (suggestions.length === 0) return false;
    const step = event.key === 'ArrowDown' ? 1 : event.key === 'ArrowUp' ? -1 : 0;
    if (step !== 0) {
      setActiveIndex((boundedIndex + step + suggestions.length) % suggestions.length);
    } else if ((event.key === 'Enter' && !event.shiftKey) || event.key === 'Tab') {
      const command = suggestions[boundedIndex];
      if (command) take(command);
    } else if (event.key === 'Escape') {
      setDismissedAt(contextKey);
    } else return false;
    event.preventDefault();
    return true;
  };

  const forget = useCallback(() => {
    setPicked(null);
  }, []);

  const commandMode = value.trimStart().startsWith('/');
  return {
    commandMode,
    ambiguous: commandMode && isAmbiguous(commands, parsed, chosenId),
    resolved: commandMode ? resolveCommand(commands, parsed, chosenId) : null,
    suggestions,
    activeIndex: boundedIndex,
    take,
    handleKey,
    forget,
  };
}
